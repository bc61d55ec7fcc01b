/*
 * Finds the shipped data folder by looking for its manifest in a list of candidates, and builds
 * paths to files inside it. The search runs on the first call of directory() and its result, even
 * an empty one, is kept for the process.
 */
#include "Environment/InstalledDataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kairu {

QString InstalledDataFolder::firstDataFolder(const QStringList& candidates)
{
    for (const QString& folder : candidates) {
        // An empty path would make QDir look in the current working directory.
        if (!folder.isEmpty() && QFileInfo(QDir(folder).filePath(manifestName)).isFile())
            return QDir(folder).absolutePath();
    }
    return {};
}

QString InstalledDataFolder::directory()
{
    static const QString folder = [] {
        QStringList candidates;
        // applicationDirPath() needs the application object; without one only the built-in folders
        // are tried.
        if (QCoreApplication::instance())
            candidates << QCoreApplication::applicationDirPath() + u'/' + installedDataFolder();
        candidates << builtInDataFolders();
        return firstDataFolder(candidates);
    }();
    return folder;
}

std::optional<QString> InstalledDataFolder::file(const QString& folder, const QString& fileName)
{
    if (fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\') || fileName == u".." ||
        directory().isEmpty())
        return std::nullopt;
    QString path = directory();
    if (!folder.isEmpty())
        path += u'/' + folder;
    path += u'/' + fileName;
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

} // namespace kairu
