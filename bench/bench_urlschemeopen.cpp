// A link handed over by a second start: from the "open" line written to the running instance's socket to the
// timer command it runs (target: p99 at most 10 ms; starting the second process is not counted). The running
// side is the real single-instance server and URL-scheme handler over the tests' recording services.
#include "app/automation/URLSchemeFixture.h"
#include "gui/kairu/SingleInstance.h"
#include "platform/time/Scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace kairu::test;

namespace {

void BM_openOverSocket(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("kairu.urlscheme.info=false"));
    QTemporaryDir folder;
    QtScheduler scheduler;
    SingleInstance running(folder.filePath(QStringLiteral("kairu.socket")), QStringLiteral("kairu"),
                           scheduler);
    if (running.claim({}) != SingleInstance::Claim::first) {
        state.SkipWithError("the socket could not be claimed");
        return;
    }
    URLSchemeFixture f;
    OpenedLinks links;
    QObject::connect(&running, &SingleInstance::openRequested, &running,
                     [&f](const QUrl& url) { f.handlers.resolveAndHandleCallback(url); });
    const QByteArray line =
        SingleInstance::encode({SingleInstance::Message::Kind::open,
                                QUrl(QStringLiteral("kairu:///pause?x-success=shortcuts%3A%2F%2F"))});

    std::vector<double> milliseconds;
    for (auto _ : state) {
        f.timer.commands.clear();
        QElapsedTimer clock;
        clock.start();
        QLocalSocket socket;
        socket.connectToServer(folder.filePath(QStringLiteral("kairu.socket")));
        socket.write(line);
        while (f.timer.commands.isEmpty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        milliseconds.push_back(double(clock.nsecsElapsed()) / 1e6);
        socket.abort();
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["p50_ms"] = milliseconds.at(milliseconds.size() / 2);
    state.counters["p99_ms"] =
        milliseconds.at(std::min(milliseconds.size() - 1, milliseconds.size() * 99 / 100));
}
BENCHMARK(BM_openOverSocket)->Iterations(500)->Unit(benchmark::kMillisecond);

} // namespace
