#include "platform/defaults/TerminationFlush.h"

#include "platform/defaults/UserDefaults.h"

#include <QCoreApplication>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace kairu {

namespace {

int g_wakePipe[2] = {-1, -1};
struct sigaction g_previous
{
};

void onTerminate(int)
{
    // Only async-signal-safe work here: the flush runs on the watcher thread.
    const int saved = errno;
    const char byte = 't';
    [[maybe_unused]] const ssize_t ignored = ::write(g_wakePipe[1], &byte, 1);
    errno = saved;
}

void installHandler()
{
    struct sigaction action
    {
    };
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

void watchForTermination()
{
    ::pthread_setname_np(::pthread_self(), "KairuTerminate");
    for (;;) {
        char byte = 0;
        const ssize_t got = ::read(g_wakePipe[0], &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        UserDefaults::flushAll();
        // Let SIGTERM do what it did before we were installed: end the process by default, or run the
        // handler that was there; then take it over again in case the process goes on.
        ::sigaction(SIGTERM, &g_previous, nullptr);
        ::raise(SIGTERM);
        installHandler();
    }
}

} // namespace

void flushOnQuitAndTermination()
{
    static std::once_flag once;
    std::call_once(once, [] {
        std::atexit([] { UserDefaults::flushAll(); });
        if (auto* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { UserDefaults::flushAll(); });
        if (::pipe2(g_wakePipe, O_CLOEXEC) != 0)
            return;
        ::sigaction(SIGTERM, nullptr, &g_previous);
        if (g_previous.sa_handler == SIG_IGN)
            return; // the process chose not to end on SIGTERM
        std::thread(watchForTermination).detach();
        installHandler();
    });
}

} // namespace kairu
