/*
 * Replaces a file whole by filling a temporary one and renaming it over the target, and moves
 * unwanted files to a free name. The write prepares the folder, notes the old modification time,
 * writes and flushes the bytes, sets mode and time, and commits last. An error before the commit
 * leaves the target as it was.
 */
#include "platform/defaults/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>
#include <time.h>

namespace kairu::privatefile {

namespace {

// The modification time for a file that replaces one with `old`: now, but never at or before `old`.
timespec nextModificationTime(const std::optional<timespec>& old)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (!old)
        return now;
    const bool after = now.tv_sec > old->tv_sec || (now.tv_sec == old->tv_sec && now.tv_nsec > old->tv_nsec);
    if (after)
        return now;
    // The clock stands at or behind the old time, so one nanosecond is added to that: 5 s
    // 999999999 ns becomes 6 s 0 ns.
    timespec next = *old;
    if (++next.tv_nsec >= 1'000'000'000) {
        next.tv_nsec = 0;
        ++next.tv_sec;
    }
    return next;
}

} // namespace

bool makeFolder(const QString& folder)
{
    // A folder that already exists keeps the mode it has.
    if (QFileInfo(folder).isDir())
        return true;
    QDir dir(folder);
    return dir.mkpath(QStringLiteral(".")) &&
           QFile::setPermissions(folder,
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

tl::expected<void, QString> write(const QString& path, const QByteArray& data)
{
    if (!makeFolder(QFileInfo(path).absolutePath()))
        return tl::unexpected(QStringLiteral("cannot make the folder of %1").arg(path));

    std::optional<timespec> oldTime;
    struct stat old
    {
    };
    // When stat fails, as for a first write, oldTime stays empty and the current time is used.
    if (::stat(QFile::encodeName(path).constData(), &old) == 0)
        oldTime = old.st_mtim;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return tl::unexpected(file.errorString());
    if (file.write(data) != data.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return tl::unexpected(error);
    }
    // The buffer must be emptied before the time is set, or a later write of it would change the
    // modification time again.
    if (!file.flush()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return tl::unexpected(error);
    }
    const int fd = file.handle();
    const timespec mtime = nextModificationTime(oldTime);
    const timespec times[2] = {mtime, mtime};
    // Both are set through the descriptor before the rename, so the file appears under its final
    // name with them in place.
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0 || ::futimens(fd, times) != 0) {
        file.cancelWriting();
        return tl::unexpected(QStringLiteral("cannot set the mode or time of %1").arg(path));
    }
    if (!file.commit())
        return tl::unexpected(file.errorString());
    return {};
}

std::optional<QString> moveAside(const QString& path)
{
    const QString base = path + QStringLiteral(".corrupt");
    for (int i = 0; i < 1000; ++i) {
        const QString candidate = i == 0 ? base : base + u'.' + QString::number(i);
        if (QFileInfo::exists(candidate))
            continue;
        // QFile::rename never replaces an existing file, so a concurrent mover cannot clobber this one.
        if (QFile::rename(path, candidate))
            return candidate;
        // The source is gone, perhaps taken by another mover, so further names are pointless. If
        // it is still there, the next number is tried.
        if (!QFileInfo::exists(path))
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace kairu::privatefile
