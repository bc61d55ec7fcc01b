/*
 * Finds the folder of the user's hook programs and judges one file in it by its type, owner, mode
 * bits and folder. The checks run in a fixed order and the first that fails gives the reason.
 */
#include "app/automation/HookFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace kairu {

namespace {

// Tests the group and other write bits: 0775 & 0022 leaves 0020, so it counts; 0755 leaves 0.
bool othersCanWrite(mode_t mode)
{
    return (mode & (S_IWGRP | S_IWOTH)) != 0;
}

} // namespace

QString hookFolder(const QString& configFolder, AppleScriptHook::Variant variant)
{
    return QDir(configFolder)
        .filePath(variant == AppleScriptHook::Variant::Applescript ? QStringLiteral("scripts")
                                                                   : QStringLiteral("shortcuts"));
}

QString hookFolder(AppleScriptHook::Variant variant)
{
    return hookFolder(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation), variant);
}

HookFileCheck checkHookFile(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    struct stat info
    {
    };
    // A link is refused as it stands: where it points may change under us.
    if (::lstat(file.constData(), &info) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? HookFileState::missing : HookFileState::unsafe,
                QStringLiteral("cannot be read")};
    // The effective user, whose rights the process acts with.
    const uid_t me = ::geteuid();
    if (!S_ISREG(info.st_mode))
        return {HookFileState::unsafe, QStringLiteral("not a regular file")};
    if (info.st_uid != me)
        return {HookFileState::unsafe, QStringLiteral("owned by another user")};
    if (othersCanWrite(info.st_mode))
        return {HookFileState::unsafe, QStringLiteral("writable by others")};
    // The owner's bit is enough, as the owner is known to be this user by now.
    if ((info.st_mode & S_IXUSR) == 0)
        return {HookFileState::unsafe, QStringLiteral("not executable")};
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    struct stat folderInfo
    {
    };
    // Unlike lstat above, stat follows links, so a linked folder is judged by its target.
    if (::stat(folder.constData(), &folderInfo) != 0 || folderInfo.st_uid != me ||
        othersCanWrite(folderInfo.st_mode))
        return {HookFileState::unsafe, QStringLiteral("its folder is not this user's alone")};
    return {HookFileState::runnable, {}};
}

} // namespace kairu
