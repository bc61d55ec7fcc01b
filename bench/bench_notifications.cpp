// Notifications. GUI-thread time of registering and clearing a twelve-request series (target: at most 1 ms),
// and the longest GUI-thread stall while a notification server answers only after 2 s (target: at most
// 5 ms), both over the real centre on a private bus with the tests' fake server.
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
        if (!bus.start()) {
            error = "dbus-daemon did not start";
            return;
        }
        server = std::make_unique<test::FakeNotificationServer>(bus.connect(QStringLiteral("server")));
        server->setReplyDelay(replyDelay);
        if (!server->start())
            error = "the fake notification server did not start";
        center = std::make_shared<DBusNotificationCenter>(
            bus.connect(QStringLiteral("app")), clock, scheduler,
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

// Shows a notification, withdraws it and shows the next while every answer takes 2 s, then runs the event
// loop until the answers are in; the counter is the longest single pass of the loop.
void BM_StallWithSlowServer(benchmark::State& state)
{
    Desktop d(2000ms);
    if (d.error) {
        state.SkipWithError(d.error);
        return;
    }
    double longestMs = 0;
    for (auto _ : state) {
        QElapsedTimer pass;
        pass.start();
        for (int i = 0; i < 12; ++i) {
            d.service->register_(localNotificationType::appBlock(QStringLiteral("Mail %1").arg(i)), {}, {}, 0,
                                 0, 0, 0);
            d.service->clear(localNotificationType::appBlock({}));
        }
        longestMs = std::max(longestMs, double(pass.nsecsElapsed()) / 1e6);
        QElapsedTimer all;
        all.start();
        while (all.elapsed() < 2500) {
            pass.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            longestMs = std::max(longestMs, double(pass.nsecsElapsed()) / 1e6);
        }
    }
    state.counters["longest_stall_ms"] = longestMs;
    state.counters["notifications_seen"] = double(d.server->notifications.size());
}
BENCHMARK(BM_StallWithSlowServer)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
