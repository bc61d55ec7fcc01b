/*
 * Keeps one descriptor on a lock file for the life of the object and uses it both for an exclusive
 * lock and for an eight-byte counter at offset 0. The descriptor is opened on first need, whether
 * by a read of the counter or by a request for the lock. A writer calls lock(), does its work,
 * calls bump() on the Held it got, then lets the Held go. Reading the counter takes no lock on the
 * file.
 */
#include "platform/defaults/DomainLockFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kairu {

DomainLockFile::~DomainLockFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Callers hold m_fdMutex, since this const method sets the mutable m_fd. A failed open leaves it
// at -1, so the next call tries again.
bool DomainLockFile::openLocked(bool makeFolder) const
{
    if (m_fd >= 0)
        return true;
    if (m_readOnly) {
        if (makeFolder)
            return false;
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
        return m_fd >= 0;
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!makeFolder && !QFileInfo(folder).isDir())
        return false; // a read does not make folders; the first write will
    if (makeFolder && !privatefile::makeFolder(folder))
        return false;
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    return m_fd >= 0;
}

bool DomainLockFile::ensureOpen()
{
    std::lock_guard fdLock(m_fdMutex);
    return openLocked(true);
}

std::optional<quint64> DomainLockFile::generation() const
{
    std::lock_guard fdLock(m_fdMutex);
    if (!openLocked(false))
        return std::nullopt;
    quint64 value = 0;
    ssize_t got = 0;
    do {
        got = ::pread(m_fd, &value, sizeof value, 0);
    } while (got < 0 && errno == EINTR);
    // A file of 5 bytes gives 5 here instead of 8 and counts as having no number.
    if (got != ssize_t(sizeof value))
        return std::nullopt;
    return value;
}

tl::expected<DomainLockFile::Held, QString> DomainLockFile::lock(bool makeFolder,
                                                                 const privatefile::FaultHook& fault)
{
    if (fault) {
        if (auto failed = fault(privatefile::Step::lock))
            return tl::unexpected(*failed);
    }
    int fd = -1;
    {
        std::lock_guard fdLock(m_fdMutex);
        if (!openLocked(makeFolder))
            return tl::unexpected(QStringLiteral("cannot open the lock file %1").arg(m_path));
        fd = m_fd;
    }
    // The mutex comes before flock, because flock on a descriptor this process already holds
    // locked would succeed at once for a second thread.
    m_threads.lock();
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            // No Held exists yet to release the mutex, so the failure path must.
            m_threads.unlock();
            return tl::unexpected(QStringLiteral("cannot lock %1").arg(m_path));
        }
    }
    return Held(this);
}

DomainLockFile::Held::~Held()
{
    // A moved-from Held has no owner, so the lock is released just once.
    if (!m_owner)
        return;
    ::flock(m_owner->m_fd, LOCK_UN);
    m_owner->m_threads.unlock();
}

// The read, add and write are separate calls; holding the lock keeps two writers from both turning
// 41 into 42.
std::optional<quint64> DomainLockFile::Held::bump()
{
    const int fd = m_owner->m_fd;
    quint64 value = 0;
    if (::pread(fd, &value, sizeof value, 0) != ssize_t(sizeof value)) {
        // Empty, short or unreadable: a number no reader can have seen before the file was damaged.
        value = QRandomGenerator::global()->generate64();
    }
    ++value;
    if (::pwrite(fd, &value, sizeof value, 0) != ssize_t(sizeof value))
        return std::nullopt;
    return value;
}

} // namespace kairu
