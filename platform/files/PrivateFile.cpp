/*
 * Writes files readable by their owner alone and replaces them atomically, and sets damaged files
 * aside under a free name. write() fills a temporary file beside the target, syncs it, renames it
 * over the target and then syncs the folder; that order means a crash leaves either the old
 * content or the new under the name, not a mixture. A fault hook can make each of those steps
 * fail. removeTemporaries() clears what interrupted writes left behind, while moveAside() and
 * copyAside() share the search for a free ".corrupt" name.
 */
#include "platform/files/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace kairu::privatefile {

namespace {

constexpr mode_t kPrivateFile = S_IRUSR | S_IWUSR;
constexpr mode_t kPrivateFolder = S_IRWXU;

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
    // The clock stands at or behind the old time, so the new time is the old one plus a
    // nanosecond, with carry: 100 s and 999,999,999 ns becomes 101 s and 0 ns. Whoever compares
    // modification times thus sees a change.
    timespec next = *old;
    if (++next.tv_nsec >= 1'000'000'000) {
        next.tv_nsec = 0;
        ++next.tv_sec;
    }
    return next;
}

// Reads errno, so it must be called before any other system call can overwrite it.
QString systemError(const char* what, const QString& path)
{
    return QStringLiteral("%1 %2: %3")
        .arg(QLatin1StringView(what), path, QString::fromLocal8Bit(std::strerror(errno)));
}

std::optional<QString> faultAt(const FaultHook& fault, Step step)
{
    return fault ? fault(step) : std::nullopt;
}

bool writeAll(int fd, const char* data, qint64 size)
{
    // write() may take fewer bytes than asked, so the loop goes on from where it stopped; a signal
    // that interrupts it before any byte is written is no failure.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// A rename or a new name is recorded in the folder, not in the file, so syncing the file alone
// does not make it durable.
bool syncFolderOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// The first "<path>.corrupt[.N]" for which neither it nor any of its companions exists.
std::optional<QString> freeAsideName(const QString& path, const QStringList& companionSuffixes)
{
    // For "a.db" the names tried are "a.db.corrupt", "a.db.corrupt.1" and so on up to
    // "a.db.corrupt.999". Nothing is reserved here: another process may take the name before the
    // caller does, so callers create it in a way that refuses an existing file.
    const QString base = path + QStringLiteral(".corrupt");
    for (int i = 0; i < 1000; ++i) {
        const QString candidate = i == 0 ? base : base + u'.' + QString::number(i);
        bool free = !QFileInfo::exists(candidate);
        for (const QString& suffix : companionSuffixes)
            free = free && !QFileInfo::exists(candidate + suffix);
        if (free)
            return candidate;
    }
    return std::nullopt;
}

// Copies `from` into the new file `to` (O_EXCL, 0600) and syncs it.
bool copyFile(const QString& from, const QString& to)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out =
        ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFile);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // Zero means the end of the file, a negative count a read error.
            ok = got == 0;
            break;
        }
        if (!writeAll(out, buffer, got)) {
            ok = false;
            break;
        }
    }
    ok = ok && ::fsync(out) == 0;
    ::close(in);
    // close() stands first so that it runs even after an earlier failure; it can also be the call
    // that reports a write error.
    ok = ::close(out) == 0 && ok;
    // A partial copy must not pass for a complete one. The file is this call's own, since O_EXCL
    // refused an existing one.
    if (!ok)
        ::unlink(QFile::encodeName(to).constData());
    return ok;
}

} // namespace

QString toString(Step step)
{
    switch (step) {
    case Step::lock:
        return QStringLiteral("lock");
    case Step::createTemporary:
        return QStringLiteral("create the temporary file");
    case Step::write:
        return QStringLiteral("write");
    case Step::sync:
        return QStringLiteral("sync");
    case Step::rename:
        return QStringLiteral("rename");
    case Step::syncFolder:
        return QStringLiteral("sync the folder");
    }
    return {};
}

bool makeFolder(const QString& folder)
{
    const QString target = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(target).isDir())
        return true;
    // Made one level at a time so that every new level, not only the last, is private.
    qsizetype from = 1;
    // Starting at 1 skips the leading slash: "/home/a/b" is handled as "/home", "/home/a" and
    // "/home/a/b".
    for (;;) {
        const qsizetype slash = target.indexOf(u'/', from);
        const QString level = slash < 0 ? target : target.left(slash);
        // EEXIST is accepted because another process may have made the level since the check; if
        // something other than a folder has the name, the last check returns false.
        if (!QFileInfo(level).isDir() && ::mkdir(QFile::encodeName(level).constData(), kPrivateFolder) != 0 &&
            errno != EEXIST)
            return false;
        if (slash < 0)
            break;
        from = slash + 1;
    }
    return QFileInfo(target).isDir();
}

bool createEmpty(const QString& path)
{
    if (!makeFolder(QFileInfo(path).absolutePath()))
        return false;
    // O_EXCL makes an existing file a failure and leaves its content untouched.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFile);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool restrictToOwner(const QString& path)
{
    struct stat info
    {
    };
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &info) != 0 || (info.st_mode & 0077) == 0)
        return true;
    // Keeps the owner's bits and drops the rest: 0644 becomes 0600 and 0755 becomes 0700.
    return ::chmod(name.constData(), info.st_mode & S_IRWXU) == 0;
}

tl::expected<void, QString> write(const QString& path, const QByteArray& data, const FaultHook& fault)
{
    if (!makeFolder(QFileInfo(path).absolutePath()))
        return tl::unexpected(QStringLiteral("cannot make the folder of %1").arg(path));

    // Taken before the replacement, when the old file's time can still be read; without an old
    // file it stays empty and the current time is used.
    std::optional<timespec> oldTime;
    struct stat old
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &old) == 0)
        oldTime = old.st_mtim;

    if (auto failed = faultAt(fault, Step::createTemporary))
        return tl::unexpected(*failed);
    // The temporary lies in the target's folder because a rename is atomic only within one file
    // system. mkostemp() puts the real name into this buffer, which the later rename and unlink
    // use.
    std::string temporary = QByteArray(QFile::encodeName(path) + ".XXXXXX").toStdString();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // mode 0600
    if (fd < 0)
        return tl::unexpected(systemError("cannot create a temporary file beside", path));
    // For failures while the descriptor is open. The message arrives already built, so the close
    // and unlink here cannot change the errno it describes.
    auto fail = [&](QString error) -> tl::expected<void, QString> {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.c_str());
        return tl::unexpected(std::move(error));
    };

    if (auto failed = faultAt(fault, Step::write))
        return fail(*failed);
    if (!writeAll(fd, data.constData(), data.size()))
        return fail(systemError("cannot write", path));
    // Set after the last write, which would otherwise move the time again, and before the sync, so
    // that the time reaches the disk with the data.
    const timespec mtime = nextModificationTime(oldTime);
    const timespec times[2] = {mtime, mtime};
    if (::fchmod(fd, kPrivateFile) != 0 || ::futimens(fd, times) != 0)
        return fail(systemError("cannot set the mode or time of", path));
    if (auto failed = faultAt(fault, Step::sync))
        return fail(*failed);
    // The content must be on disk before the rename; otherwise a power cut could leave the new
    // name pointing at missing data.
    if (::fsync(fd) != 0)
        return fail(systemError("cannot sync", path));
    if (::close(fd) != 0) {
        ::unlink(temporary.c_str());
        return tl::unexpected(systemError("cannot close", path));
    }

    // From here the descriptor is closed, so a failure just removes the temporary.
    auto removeTemporary = [&](QString error) -> tl::expected<void, QString> {
        ::unlink(temporary.c_str());
        return tl::unexpected(std::move(error));
    };
    if (auto failed = faultAt(fault, Step::rename))
        return removeTemporary(*failed);
    if (::rename(temporary.c_str(), QFile::encodeName(path).constData()) != 0)
        return removeTemporary(systemError("cannot rename into", path));
    // The rename is in place; without this sync a power cut could still bring the old file back.
    if (auto failed = faultAt(fault, Step::syncFolder))
        return tl::unexpected(*failed);
    // An error from this point on does not mean the old content is still there: the new file
    // already has the name, but may not outlast a power cut.
    if (!syncFolderOf(path))
        return tl::unexpected(systemError("cannot sync the folder of", path));
    return {};
}

int removeTemporaries(const QString& path)
{
    const QFileInfo file(path);
    const QString prefix = file.fileName() + u'.';
    // write() names its temporaries "<name>.XXXXXX", six letters or digits (mkostemp).
    constexpr qsizetype randomPart = 6;
    // The glob below also matches names like "a.db.corrupt"; its ending has seven letters, not
    // six, so a file set aside is kept.
    const auto isTemporary = [&prefix](const QString& name) {
        if (name.size() != prefix.size() + randomPart || !name.startsWith(prefix))
            return false;
        for (qsizetype i = prefix.size(); i < name.size(); ++i) {
            const char16_t c = name[i].unicode();
            if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
                return false;
        }
        return true;
    };
    int removed = 0;
    const QDir folder = file.absoluteDir();
    for (const QString& name : folder.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (isTemporary(name) && QFile::remove(folder.filePath(name)))
            ++removed;
    }
    return removed;
}

std::optional<QString> moveAside(const QString& path)
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::optional<QString> candidate = freeAsideName(path, {});
        if (!candidate)
            return std::nullopt;
        // QFile::rename never replaces an existing file, so a concurrent mover cannot clobber this one.
        if (QFile::rename(path, *candidate)) {
            restrictToOwner(*candidate);
            return candidate;
        }
        // The file is gone, perhaps moved by another process, so trying again is pointless. If it
        // still exists, the chosen name may have been taken meanwhile and the next attempt looks
        // for another.
        if (!QFileInfo::exists(path))
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> copyAside(const QString& path, const QStringList& companionSuffixes)
{
    // The name must be free together with every suffix, so that the copies keep the same relation
    // as the originals: "a.db" and "a.db-wal" become "a.db.corrupt" and "a.db.corrupt-wal".
    const std::optional<QString> candidate = freeAsideName(path, companionSuffixes);
    if (!candidate || !copyFile(path, *candidate))
        return std::nullopt;
    for (const QString& suffix : companionSuffixes) {
        // Companions that do not exist are skipped; one that exists but cannot be copied undoes
        // the whole set, so no incomplete set remains.
        if (QFileInfo::exists(path + suffix) && !copyFile(path + suffix, *candidate + suffix)) {
            QFile::remove(*candidate);
            for (const QString& other : companionSuffixes)
                QFile::remove(*candidate + other);
            return std::nullopt;
        }
    }
    syncFolderOf(*candidate);
    return candidate;
}

} // namespace kairu::privatefile
