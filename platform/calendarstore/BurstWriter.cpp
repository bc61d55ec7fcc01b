/*
 * Writes many new files so that they become durable together. add() puts the data into a temporary
 * file and records it in `m_staged`; commit() takes that list and passes over it in a fixed order:
 * sync the data, link to the final name, sync the folders. Results are kept by index, so a file
 * that fails one step is left out of the next while the others go on. Until commit() the
 * temporaries belong to the object, and its destructor deletes them.
 */
#include "platform/calendarstore/BurstWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kairu {

namespace {

// Takes the reason from `errno`, so it has to be called before anything else can set that anew.
QString systemError(const char* what, const QString& path)
{
    return QStringLiteral("%1 %2: %3")
        .arg(QLatin1StringView(what), path, QString::fromLocal8Bit(std::strerror(errno)));
}

// An empty hook means no fault; a text returned by the hook is reported as that step's error.
std::optional<QString> faultAt(const privatefile::FaultHook& fault, privatefile::Step step)
{
    return fault ? fault(step) : std::nullopt;
}

bool writeAll(int fd, const char* data, qint64 size)
{
    // A write may take less than it was given: if 10 of 25 bytes went, the loop goes on with the
    // remaining 15. An interrupted call is repeated.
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

bool syncPath(const QByteArray& path, int flags)
{
    // `flags` adds O_DIRECTORY for folders, so the open fails when the path is something else.
    // Reading access is enough for a sync.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

BurstWriter::~BurstWriter()
{
    for (const Staged& staged : std::as_const(m_staged))
        ::unlink(staged.temporary.constData());
}

bool BurstWriter::contains(const QString& path) const
{
    return m_paths.contains(path);
}

tl::expected<void, QString> BurstWriter::add(const QString& path, const QByteArray& data,
                                             const privatefile::FaultHook& fault)
{
    if (auto failed = faultAt(fault, privatefile::Step::createTemporary))
        return tl::unexpected(*failed);
    // The temporary lies in the target's own folder because commit() links it, and a hard link
    // cannot cross file systems. mkostemp writes the name it chose into this buffer.
    std::string temporary = QByteArray(QFile::encodeName(path) + ".XXXXXX").toStdString();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // mode 0600
    if (fd < 0)
        return tl::unexpected(systemError("cannot create a temporary file beside", path));
    std::optional<QString> error = faultAt(fault, privatefile::Step::write);
    if (!error && !writeAll(fd, data.constData(), data.size()))
        error = systemError("cannot write", path);
    // Writing back starts now, so the burst's one sync finds little left to do.
    if (!error)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    // A failed close counts as a failed write, but an earlier error is the one reported.
    if (::close(fd) != 0 && !error)
        error = systemError("cannot close", path);
    if (error) {
        ::unlink(temporary.c_str());
        return tl::unexpected(*error);
    }
    // Reached after success alone: a failed add() has already deleted its temporary and stages
    // nothing.
    m_staged.append({path, QByteArray::fromStdString(temporary)});
    m_paths.insert(path);
    return {};
}

QList<tl::expected<void, QString>> BurstWriter::commit(const privatefile::FaultHook& fault)
{
    const QList<Staged> staged = std::exchange(m_staged, {});
    m_paths.clear();
    QList<tl::expected<void, QString>> results;
    results.reserve(staged.size());
    // Asked once and applied to all files, while the rename fault is asked for each file and the
    // folder fault for each folder.
    const std::optional<QString> syncFault = faultAt(fault, privatefile::Step::sync);
    // The data first: after the first sync, the others find theirs on the disk already.
    for (const Staged& file : staged) {
        if (syncFault)
            results.append(tl::unexpected(*syncFault));
        else if (!syncPath(file.temporary, 0))
            results.append(tl::unexpected(systemError("cannot sync", file.path)));
        else
            results.append(tl::expected<void, QString>());
    }
    // A link never replaces: a file another program made under the same name meanwhile is kept.
    QHash<QString, QList<qsizetype>> byFolder;
    for (qsizetype i = 0; i < staged.size(); ++i) {
        const Staged& file = staged[i];
        // A file whose data is not synced is not linked, so its name cannot appear with contents
        // that may be lost. The temporary's name goes in either case; after a successful link the
        // data lives on under the final name.
        if (results[i]) {
            if (auto failed = faultAt(fault, privatefile::Step::rename))
                results[i] = tl::unexpected(*failed);
            else if (::link(file.temporary.constData(), QFile::encodeName(file.path).constData()) != 0)
                results[i] = tl::unexpected(
                    errno == EEXIST ? QStringLiteral("An event with this identifier already exists.")
                                    : systemError("cannot move into", file.path));
            else
                byFolder[QFileInfo(file.path).absolutePath()].append(i);
        }
        ::unlink(file.temporary.constData());
    }
    // Until its folder is synced a file that appeared could vanish again in a power cut.
    for (auto it = byFolder.cbegin(); it != byFolder.cend(); ++it) {
        // Three new files in one folder take three data syncs but one folder sync. A failure here
        // marks those files alone, and files that failed earlier keep their own error.
        std::optional<QString> error = faultAt(fault, privatefile::Step::syncFolder);
        if (!error && !syncPath(QFile::encodeName(it.key()), O_DIRECTORY))
            error = systemError("cannot sync the folder", it.key());
        if (error)
            for (qsizetype i : it.value())
                results[i] = tl::unexpected(*error);
    }
    return results;
}

} // namespace kairu
