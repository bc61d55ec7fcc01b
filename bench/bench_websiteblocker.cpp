// Website blocking through the loopback proxy. A phase's start on the GUI thread (target: no stall over 2 ms:
// the call, and the longest late tick of a 1 ms timer while the worker sets the desktop's proxy); a CONNECT
// tunnel through the proxy over loopback (target: at least 50 MB/s); and the blocker's threads outside a phase
// (target: no wake-ups). The desktop's settings are GNOME's on gsettings' keyfile backend in the benchmark's
// own configuration folder: never the user's.
#include "ContextSwitches.h"

#include "app/guards/WebsiteBlocker.h"
#include "app/settings/types/WebsiteBlockerType.h"
#include "platform/time/Clock.h"
#include "platform/webfilter/FilteringProxy.h"
#include "platform/webfilter/GnomeProxySettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

// Runs the event loop until `done` holds or 10 s pass.
bool runUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return done();
}

std::unique_ptr<WebsiteBlocker> makeBlocker(QtScheduler& scheduler, const QTemporaryDir& state)
{
    auto blocker = std::make_unique<WebsiteBlocker>([] { return std::make_unique<GnomeProxySettings>(); },
                                                    state.path(), scheduler);
    blocker->start();
    runUntil([&] { return blocker->isSettled(); });
    return blocker;
}

bool settingsUsable()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME").startsWith(QDir::tempPath()) &&
           GnomeProxySettings().unavailableReason().isEmpty();
}

void BM_PhaseStartOnGuiThread(benchmark::State& state)
{
    if (!settingsUsable())
        return state.SkipWithError("gsettings is missing, or XDG_CONFIG_HOME is not a temporary folder "
                                   "(make bench sets one): skipped");
    QtScheduler scheduler;
    QTemporaryDir folder;
    const auto blocker = makeBlocker(scheduler, folder);
    if (!blocker->unavailableReason().isEmpty())
        return state.SkipWithError(qPrintable(blocker->unavailableReason()));
    double longestCall = 0;
    double longestLate = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        blocker->updateWebBlockerScript({}, QStringLiteral("Write"), QStringLiteral("Work"),
                                        WebsiteBlockerType::DenyList, QStringLiteral("news.example\nvideo.example"),
                                        {});
        const double call = double(clock.nsecsElapsed()) / 1e6;
        longestCall = std::max(longestCall, call);
        // A tick every millisecond while the worker starts the phase: how late the GUI thread is to take it.
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        qint64 last = clock.nsecsElapsed();
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longestLate = std::max(longestLate, double(now - last) / 1e6 - 1.0);
            last = now;
        });
        tick.start(1);
        runUntil([&] { return blocker->isSettled(); });
        tick.stop();
        state.SetIterationTime(call / 1e3);
        state.PauseTiming();
        blocker->clearWebsiteBlockerScript();
        runUntil([&] { return blocker->isSettled(); });
        state.ResumeTiming();
    }
    state.counters["longest_call_ms"] = longestCall;
    state.counters["longest_late_tick_ms"] = longestLate;
}
BENCHMARK(BM_PhaseStartOnGuiThread)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The far end of the tunnel on a thread of its own: it reads and drops everything.
class Sink : public QObject
{
public:
    Sink() : m_server(this)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { received += socket->readAll().size(); });
        });
    }
    // On the sink's thread.
    quint16 listen()
    {
        m_server.listen(QHostAddress::LocalHost);
        return m_server.serverPort();
    }
    std::atomic<qint64> received = 0;

private:
    QTcpServer m_server;
};

void BM_TunnelThroughput(benchmark::State& state)
{
    constexpr qint64 total = 256LL * 1024 * 1024;
    QThread sinkThread;
    sinkThread.start();
    auto* sink = new Sink;
    sink->moveToThread(&sinkThread);
    QObject::connect(&sinkThread, &QThread::finished, sink, &QObject::deleteLater);
    quint16 sinkPort = 0;
    QMetaObject::invokeMethod(sink, [&] { sinkPort = sink->listen(); }, Qt::BlockingQueuedConnection);
    FilteringProxy proxy;
    const quint16 port = proxy.start(HostRules::fromList(HostRules::Mode::deny, QStringLiteral("x.example")), {});
    const QByteArray chunk(256 * 1024, 'k');
    for (auto _ : state) {
        sink->received = 0;
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, port);
        client.write("CONNECT 127.0.0.1:" + QByteArray::number(sinkPort) + " HTTP/1.1\r\n\r\n");
        QByteArray answer;
        if (!runUntil([&] {
                answer += client.readAll();
                return answer.contains("\r\n\r\n");
            }))
            return state.SkipWithError("no tunnel");
        QElapsedTimer timer;
        timer.start();
        qint64 written = 0;
        while (written < total) {
            if (client.state() != QAbstractSocket::ConnectedState)
                return state.SkipWithError("the tunnel closed");
            if (client.bytesToWrite() < 4 * chunk.size()) {
                client.write(chunk);
                written += chunk.size();
            } else {
                client.waitForBytesWritten(100);
            }
        }
        if (!runUntil([&] {
                client.waitForBytesWritten(5);
                return sink->received.load() >= total;
            }))
            return state.SkipWithError("the far end did not get everything");
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["MB_per_s"] = double(total) / 1e6 / (double(timer.nsecsElapsed()) / 1e9);
    }
    proxy.stop();
    sinkThread.quit();
    sinkThread.wait();
}
BENCHMARK(BM_TunnelThroughput)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Outside a phase the blocker's worker sleeps: the wake-ups of every thread but this one, which sleeps too.
void BM_WakeupsOutsideAPhase(benchmark::State& state)
{
    const int seconds = qEnvironmentVariableIsSet("KAIRU_WAKEUP_SECONDS")
                            ? qEnvironmentVariableIntValue("KAIRU_WAKEUP_SECONDS")
                            : 30;
    QtScheduler scheduler;
    QTemporaryDir folder;
    const auto blocker = makeBlocker(scheduler, folder);
    if (settingsUsable()) {
        // One phase started and ended first, so its threads have come and gone.
        blocker->updateWebBlockerScript({}, {}, QStringLiteral("Work"), WebsiteBlockerType::AllowList, {}, {});
        runUntil([&] { return blocker->isSettled(); });
        blocker->clearWebsiteBlockerScript();
        runUntil([&] { return blocker->isSettled(); });
    }
    QThread::msleep(500);
    qint64 wakeups = 0;
    for (auto _ : state) {
        const qint64 before = bench::contextSwitches(false, true);
        QThread::sleep(seconds);
        wakeups += bench::contextSwitches(false, true) - before;
    }
    state.counters["seconds"] = seconds;
    state.counters["wakeups"] = double(wakeups);
}
BENCHMARK(BM_WakeupsOutsideAPhase)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("GSETTINGS_BACKEND", "keyfile");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
