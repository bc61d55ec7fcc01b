// Recording a usage event on the GUI thread, through the sink over the null client and over the HTTP client
// (target: at most 10 µs per call, median), and a batch of 1,000 calls going out to a loopback collector
// (target: no stretch of GUI-thread work over 1 ms while it goes, the longest reported as max_stall_us).
#include "ThreadCpuTime.h"
#include "app/growth/HttpUsageAnalyticsClient.h"
#include "app/growth/UsageInstrumentation.h"
#include "platform/time/Clock.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

constexpr int batchSize = 1000;

// The collector, on a thread of its own so that its work is not counted as the app's.
class Collector final : public QAbstractHttpServer
{
public:
    quint16 port = 0;
    std::atomic<int> batches = 0;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        makeResponder(request, socket)
            .write(QByteArray("{}"), {{"Content-Type", "application/json"}},
                   QHttpServerResponder::StatusCode::Ok);
        ++batches;
        return true;
    }
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}
};

struct CollectorThread
{
    QThread thread;
    QObject* context = new QObject; // lives on the thread, so calls on it run there
    Collector* collector = nullptr;

    CollectorThread()
    {
        context->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, context, &QObject::deleteLater);
        thread.start();
        QMetaObject::invokeMethod(
            context,
            [this] {
                collector = new Collector;
                collector->port = collector->listen(QHostAddress::LocalHost, 0);
            },
            Qt::BlockingQueuedConnection);
    }
    ~CollectorThread()
    {
        QMetaObject::invokeMethod(
            context, [this] { delete collector; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/usage").arg(collector->port)); }
};

const QVariantMap properties{{QStringLiteral("source"), QStringLiteral("IdleViewStartButton")},
                             {QStringLiteral("minutes"), 5}};

void trackThrough(benchmark::State& state, const std::shared_ptr<UsageAnalyticsClient>& client)
{
    UsageInstrumentation::Sink sink(client, QStringLiteral("token"));
    for (auto _ : state)
        sink.track(UsageInstrumentation::EventName::StartSession, properties);
}

void BM_trackNullClient(benchmark::State& state)
{
    trackThrough(state, std::make_shared<NullUsageAnalyticsClient>());
}
BENCHMARK(BM_trackNullClient)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Virtual time: the queue never goes out, so past 1,000 calls each one also drops the oldest.
void BM_trackHttpClient(benchmark::State& state)
{
    ManualClock clock;
    ManualScheduler scheduler(clock);
    trackThrough(state, std::make_shared<HttpUsageAnalyticsClient>(
                            QUrl(QStringLiteral("http://127.0.0.1:9/usage")), clock, scheduler));
}
BENCHMARK(BM_trackHttpClient)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The longest stretch between two passes of the GUI thread's event loop, as a zero-interval timer sees it:
// in wall time, and in the thread's own CPU time, which a busy machine's other work does not lengthen.
struct StallMeter
{
    QElapsedTimer wall;
    qint64 cpuAt = 0;
    qint64 longestWall = 0;
    qint64 longestCpu = 0;
    QTimer tick;

    StallMeter()
    {
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [this] { mark(); });
    }
    void start()
    {
        wall.start();
        cpuAt = bench::threadCpuNs();
        longestWall = longestCpu = 0;
        tick.start();
    }
    void mark()
    {
        const qint64 cpu = bench::threadCpuNs();
        longestWall = std::max(longestWall, wall.nsecsElapsed());
        longestCpu = std::max(longestCpu, cpu - cpuAt);
        wall.restart();
        cpuAt = cpu;
    }
};

void BM_batchOf1000(benchmark::State& state)
{
    CollectorThread collector;
    ManualClock clock;
    ManualScheduler scheduler(clock);
    HttpUsageAnalyticsClient client(collector.url(), clock, scheduler);
    client.initialize(QStringLiteral("token"), 60s);
    QEventLoop loop;
    // One batch first: the connection, the time zone data and the worker start once per process.
    client.track(QStringLiteral("StartSession"), properties);
    client.flush();
    while (client.sending())
        loop.processEvents();
    qint64 worstWall = 0;
    qint64 worstCpu = 0;
    StallMeter meter;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < batchSize; ++i)
            client.track(QStringLiteral("StartSession"), properties);
        const int before = collector.collector->batches.load();
        loop.processEvents();
        state.ResumeTiming();
        meter.start();
        client.flush();
        while (client.sending() || collector.collector->batches == before)
            loop.processEvents();
        meter.mark();
        meter.tick.stop();
        worstWall = std::max(worstWall, meter.longestWall);
        worstCpu = std::max(worstCpu, meter.longestCpu);
    }
    state.counters["max_stall_us"] = double(worstWall) / 1000.0;
    state.counters["max_stall_cpu_us"] = double(worstCpu) / 1000.0;
    state.SetItemsProcessed(state.iterations() * batchSize);
}
BENCHMARK(BM_batchOf1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

} // namespace
