#include "platform/defaults/TerminationFlush.h"

#include "platform/defaults/DefaultsFileFormat.h"
#include "platform/defaults/DiskValueFile.h"
#include "platform/defaults/UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <array>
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

// The signals that end a process by default and that a user or the session sends to end it.
constexpr std::array kEndingSignals{SIGTERM, SIGINT, SIGHUP};

int g_wakePipe[2] = {-1, -1};
struct sigaction g_previous[std::size(kEndingSignals)]{};
bool g_handled[std::size(kEndingSignals)]{};

void onEndingSignal(int signalNumber)
{
    // Only async-signal-safe work here: the flush runs on the watcher thread.
    const int saved = errno;
    const char byte = char(signalNumber);
    [[maybe_unused]] const ssize_t ignored = ::write(g_wakePipe[1], &byte, 1);
    errno = saved;
}

void installHandler(int signalNumber)
{
    struct sigaction action
    {
    };
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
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
        flushEveryPendingWrite();
        // Let the signal do what it did before we were installed: end the process by default, or run the
        // handler that was there; then take it over again in case the process goes on.
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
            if (kEndingSignals[i] != int(byte) || !g_handled[i])
                continue;
            ::sigaction(kEndingSignals[i], &g_previous[i], nullptr);
            ::raise(kEndingSignals[i]);
            installHandler(kEndingSignals[i]);
        }
    }
}

void flushWhenTheApplicationQuits()
{
    if (auto* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { flushEveryPendingWrite(); });
    // An application that ends without quitting (main returns past it) still writes while Qt is whole.
    qAddPostRoutine([] { flushEveryPendingWrite(); });
}

} // namespace

bool flushEveryPendingWrite()
{
    const bool settings = UserDefaults::flushAll();
    const bool values = DiskValueFile::flushAll();
    return settings && values;
}

void flushOnQuitAndTermination()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Exit handlers and the destructors of statics run in the reverse order of their making: what the
        // writers need to encode a value (Qt's calendars for a date, say) is made first, so that it is still
        // there when the handler writes.
        defaultsfile::serialize({{QStringLiteral("date"), QDateTime::currentDateTime()}});
        std::atexit([] { flushEveryPendingWrite(); });
        // Called now when the application object exists, and by every one made later.
        qAddPreRoutine(flushWhenTheApplicationQuits);
        if (::pipe2(g_wakePipe, O_CLOEXEC) != 0)
            return;
        bool any = false;
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
            ::sigaction(kEndingSignals[i], nullptr, &g_previous[i]);
            // A signal the process chose to ignore stays ignored.
            g_handled[i] = g_previous[i].sa_handler != SIG_IGN;
            any = any || g_handled[i];
        }
        if (!any)
            return;
        std::thread(watchForTermination).detach();
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
            if (g_handled[i])
                installHandler(kEndingSignals[i]);
    });
}

} // namespace kairu
