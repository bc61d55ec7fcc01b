/*
 * Turns Unix signals into a Qt signal by way of a non-blocking socket pair. The constructor makes
 * the pair, watches its read end with a notifier and then installs the handler, keeping each
 * handler it replaced for the destructor to put back. The handler finds the write end through a
 * file-level variable, so a second object while one lives ends the program.
 */
#include "gui/kairu/UnixSignalPipe.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kairu {

namespace {
// The write end, for the handler; -1 while no pipe exists.
volatile sig_atomic_t writeFd = -1;

void onSignal(int signalNumber)
{
    // write may change errno under the code that was interrupted, so it is put back.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a wake-up: the byte may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(writeFd, &byte, 1);
    errno = savedErrno;
}
} // namespace

struct UnixSignalPipe::Installed
{
    int signalNumber;
    struct sigaction previous;
};

UnixSignalPipe::UnixSignalPipe(const QList<int>& signalNumbers, QObject* parent) : QObject(parent)
{
    if (writeFd != -1)
        qFatal("Only one signal pipe may exist at a time");
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0)
        qFatal("Cannot make the signal pipe: %s", strerror(errno));
    m_readFd = fds[0];
    writeFd = fds[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_readFd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &UnixSignalPipe::readSignals);

    for (int signalNumber : signalNumbers) {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        Installed installed{signalNumber, {}};
        if (::sigaction(signalNumber, &action, &installed.previous) == 0)
            m_installed.push_back(installed);
    }
}

UnixSignalPipe::~UnixSignalPipe()
{
    // Handlers go first, so that none can write to a closed descriptor.
    for (const Installed& installed : m_installed)
        ::sigaction(installed.signalNumber, &installed.previous, nullptr);
    m_notifier.reset();
    const int fd = writeFd;
    writeFd = -1;
    ::close(fd);
    ::close(m_readFd);
}

void UnixSignalPipe::readSignals()
{
    unsigned char bytes[64];
    ssize_t count;
    // Reads until the socket is empty, when read returns -1; SIGTERM, for example, arrives as byte
    // 15.
    while ((count = ::read(m_readFd, bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < count; ++i)
            Q_EMIT received(bytes[i]);
}

} // namespace kairu
