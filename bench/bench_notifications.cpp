// Notifications. GUI-thread time of registering and clearing a twelve-request series (target: at most 1 ms),
// and the longest GUI-thread stall while a notification server answers only after 2 s (target: at most
// 5 ms), both over the real centre on a private bus with the tests' fake server.
#include "ThreadCpuTime.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateBus.h"

#include "app/model/project/ProjectServicable.h"
#include "app/notify/AppNotificationService.h"
#include "platform/notifications/DBusNotificationCenter.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

class OneProject final : public ProjectServicable
{
public:
    QList<Project> projects() const override { return {project}; }
    void setProjects(const QList<Project>&) override {}
    QList<Project> activeProjects() const override { return {project}; }
    void setActiveProjects(const QList<Project>&) override {}
    Project getProjectFromProjectIdFallbackToActiveIfNotExists(const QString&) const override
    {
        return project;
    }
    std::optional<Project> getProjectFromProjectName(const QString&) const override { return project; }
    Project project{QStringLiteral("P1"), QStringLiteral("Work"), {}, ProjectStatus::active, {}};
};

struct Desktop
{
    explicit Desktop(std::chrono::milliseconds replyDelay)
    {
        // Named connections outlive their bus; each desktop takes names of its own.
        static int desktops = 0;
        const QString suffix = QString::number(++desktops);
        if (!bus.start()) {
            error = "dbus-daemon did not start";
            return;
        }
        server =
            std::make_unique<test::FakeNotificationServer>(bus.connect(QStringLiteral("server") + suffix));
        server->setReplyDelay(replyDelay);
        if (!server->start())
            error = "the fake notification server did not start";
        center = std::make_shared<DBusNotificationCenter>(
            bus.connect(QStringLiteral("app") + suffix), clock, scheduler,
            DBusNotificationCenter::Options{QStringLiteral("Kairu"),
                                            QStringLiteral("com.kairuhq.bench"),
                                            folder.filePath(QStringLiteral("schedule.json")),
                                            {},
                                            {}});
        service = std::make_unique<AppNotificationService>(center, projects);
    }

    test::PrivateBus bus;
    QTemporaryDir folder;
    SystemClock clock;
    QtScheduler scheduler;
    OneProject projects;
    std::unique_ptr<test::FakeNotificationServer> server;
    std::shared_ptr<DBusNotificationCenter> center;
    std::unique_ptr<AppNotificationService> service;
    const char* error = nullptr;
};

void BM_RegisterAndClearSeries(benchmark::State& state)
{
    Desktop d(0ms);
    if (d.error) {
        state.SkipWithError(d.error);
        return;
    }
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        d.service->register_(localNotificationType::sessionEnded(), QStringLiteral("Write"),
                             QStringLiteral("Work"), 1500, 1500, 300, 120);
        d.service->clear(localNotificationType::sessionEnded());
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        QCoreApplication::processEvents(); // the cancelled timers go outside the measured time
    }
}
BENCHMARK(BM_RegisterAndClearSeries)->Iterations(500)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Shows twelve notifications in a row (each replacing the one before) while every answer takes 2 s, then
// clears them and runs the event loop until the answers are in. The counters are the longest single call or
// pass of the loop on the GUI thread, by the wall clock (a wait would show here) and by the thread's CPU time
// (the part that is our own work, without the machine's other load).
void BM_StallWithSlowServer(benchmark::State& state)
{
    Desktop d(2000ms);
    if (d.error) {
        state.SkipWithError(d.error);
        return;
    }
    double longestMs = 0;
    double longestCpuMs = 0;
    const auto measure = [&](auto&& work) {
        QElapsedTimer wall;
        const double cpuStart = bench::threadCpuMs();
        wall.start();
        work();
        const double cpuMs = bench::threadCpuMs() - cpuStart;
        longestMs = std::max(longestMs, double(wall.nsecsElapsed()) / 1e6);
        longestCpuMs = std::max(longestCpuMs, cpuMs);
    };
    for (auto _ : state) {
        for (int i = 0; i < 12; ++i) {
            measure([&] {
                d.service->register_(localNotificationType::appBlock(QStringLiteral("Mail %1").arg(i)), {},
                                     {}, 0, 0, 0, 0);
            });
            measure([] { QCoreApplication::processEvents(); });
        }
        measure([&] { d.service->clearTimerNotifications(); });
        QElapsedTimer all;
        all.start();
        while (all.elapsed() < 2500)
            measure([] { QCoreApplication::processEvents(); });
    }
    state.counters["longest_stall_ms"] = longestMs;
    state.counters["longest_cpu_ms"] = longestCpuMs;
    state.counters["notifications_seen"] = double(d.server->notifications.size());
    state.counters["closed"] = double(d.server->closed.size());
}
BENCHMARK(BM_StallWithSlowServer)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
