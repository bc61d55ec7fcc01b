/*
 * Keeps one byte in a small file, '0', '1' or 'D', together with a flock that the kernel drops
 * when its process dies. The constructor takes the lock, reads what the last user left and, as
 * first opener, writes '1' unless the byte says damaged; the destructor writes '0' back. A process
 * that dies in between leaves '1', which the next first opener reads as running.
 */
#include "platform/objectstore/StoreRunMarker.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kairu {

namespace {

char byteOf(StoreRunMarker::State state)
{
    switch (state) {
    case StoreRunMarker::State::clean:
        return '0';
    case StoreRunMarker::State::running:
        return '1';
    case StoreRunMarker::State::damaged:
        return 'D';
    }
    return '0';
}

bool lockRetrying(int fd, int operation)
{
    while (::flock(fd, operation) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

} // namespace

StoreRunMarker::StoreRunMarker(const QString& path)
    : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
{
    if (m_fd < 0)
        return; // without the marker every open counts as "not first": the check still runs, on the worker
    // Success without waiting means nobody else holds a lock. Otherwise the shared lock below
    // blocks until the first opener calls share() or goes away.
    m_first = lockRetrying(m_fd, LOCK_EX | LOCK_NB);
    if (!m_first && !lockRetrying(m_fd, LOCK_SH)) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    char byte = '0';
    if (::pread(m_fd, &byte, 1, 0) == 1)
        m_previous = byte == 'D' ? State::damaged : byte == '1' ? State::running : State::clean;
    if (!m_first && m_previous == State::running)
        m_previous = State::clean; // the processes that have it open say so; it says nothing about a crash
    m_state = m_previous == State::damaged ? State::damaged : State::running;
    if (m_first)
        set(m_state);
}

StoreRunMarker::~StoreRunMarker()
{
    if (m_fd < 0)
        return;
    // Granted only when no other opener still holds its shared lock, so a process that closes
    // early leaves the '1' for the others.
    if (m_state != State::damaged && lockRetrying(m_fd, LOCK_EX | LOCK_NB))
        set(State::clean);
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

void StoreRunMarker::set(State state)
{
    m_state = state;
    if (m_fd < 0)
        return;
    const char byte = byteOf(state);
    [[maybe_unused]] const ssize_t written = ::pwrite(m_fd, &byte, 1, 0);
}

void StoreRunMarker::share()
{
    if (m_fd >= 0 && m_first)
        lockRetrying(m_fd, LOCK_SH);
}

} // namespace kairu
