// The running-session widget in the widget process: one timeline over a store of 100,000 sessions, today's
// among them (target: at most 10 ms), and one frame of the medium widget while a session counts down (target:
// at most 2 ms).
#include "app/engine/RunningSessionModelRepository.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/ProjectListSuiteRepository.h"
#include "app/store/ReadOnlyDataController.h"
#include "app/store/StoreSchema.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/ObjectStore.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/widgetkit/AppChannel.h"
#include "widgets/timeline/RunningSessionProvider.h"
#include "widgets/view/RunningSessionView.h"
#include "widgets/view/RunningSessionWidget.h"

#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

// A fixed time keeps the share of today's sessions the same on every run. From 15:00, thirty
// half-hour steps reach midnight, so sessions 0 to 29 start today; six of them are rests and 24
// are full focus.
const QDateTime kNow = QDateTime(QDate(2026, 3, 11), QTime(15, 0));

// Members are initialised in declaration order, and both the store path and the suite need the
// directory, so it must stay first. The directory is deleted with this object, which therefore has
// to outlive whatever reads the store.
struct Container
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Kairu.sqlite"));
    ManualClock clock{kNow};
    std::shared_ptr<UserDefaults> suite = UserDefaults::suite(QStringLiteral("group"), dir.path());

    Container()
    {
        auto store = *ObjectStore::open(path, kairuStoreSchema());
        Context context(store);
        BaseSessionTaskCoreDataRepository repo(context, clock);
        // Every half hour back from now: today's sessions are the newest of 100,000.
        for (int i = 0; i < 100'000; ++i) {
            SessionTaskStruct task;
            task.id = QStringLiteral("s%1").arg(i);
            // Session 0 runs from 14:30 to 14:55 and session 1 from 14:00 to 14:25, so none
            // overlap.
            task.startDate = kNow.addSecs(-1800 * qint64(i + 1));
            task.endDate = task.startDate.addSecs(1500);
            task.type = i % 5 == 0 ? SessionTaskType::rest : SessionTaskType::fullFocus;
            // qFatal ends the process, so no timing is ever taken over a partly filled store.
            if (!repo.add(task, QStringLiteral("1")))
                qFatal("could not store the sessions");
        }
        if (!context.save())
            qFatal("could not save the sessions");
        // Starts at 14:55, just as the newest stored session ends.
        RunningSessionModel running{Project{},
                                    RunningSessionModel::State::session,
                                    QStringLiteral("Write"),
                                    kNow.addSecs(-300),
                                    kNow.addSecs(-300),
                                    0,
                                    1500};
        runningSessionModelRepository(clock, suite)->save(running);
        // Written out now, since the benchmark reads the same group through a separate read-only
        // suite.
        suite->flush();
    }
};

// Stands in for the app: both requests answer false at once, and the intent's future is already
// finished, so nothing waits on it.
class NoChannel final : public AppChannel
{
public:
    bool openURL(const QUrl&) override { return false; }
    QFuture<bool> performIntent(const QString&) override { return QtFuture::makeReadyFuture(false); }
};

void BM_RunningSessionTimeline(benchmark::State& state)
{
    // The library may call this function several times while choosing an iteration count; being
    // static, the store of 100,000 sessions is built only once, before the timed loop.
    static Container container;
    // The provider's lambda holds a reference to this controller, so it is declared first and
    // destroyed after the provider.
    ReadOnlyDataController widgets(container.path);
    auto readOnlySuite = UserDefaults::readOnlySuite(QStringLiteral("group"), container.dir.path());
    RunningSessionProvider provider(
        runningSessionModelRepository(container.clock, readOnlySuite),
        [&widgets] { return widgets.context(); },
        std::make_shared<ProjectListSuiteRepository>(QStringLiteral("KairuProjects"), readOnlySuite),
        container.clock);
    for (auto _ : state) {
        // Reading the first entry requires a timeline that isn't empty.
        provider.getTimeline({}, [](Timeline<RunningSessionEntry> timeline) {
            benchmark::DoNotOptimize(timeline.entries.first().totalFocusSecondToday);
        });
    }
}
BENCHMARK(BM_RunningSessionTimeline)->Unit(benchmark::kMillisecond);

void BM_MediumWidgetFrame(benchmark::State& state)
{
    ManualClock clock(kNow);
    ManualScheduler scheduler(clock);
    NoChannel channel;
    WidgetViewServices services{channel, scheduler, clock};
    RunningSessionModel running{Project{},
                                RunningSessionModel::State::session,
                                QStringLiteral("Write the report"),
                                kNow.addSecs(-300),
                                kNow.addSecs(-300),
                                0,
                                1500};
    const RunningSessionView view(WidgetFamily::systemMedium, RunningSessionEntry{kNow, running, 0});
    auto widget = view.body().body(services);
    // The widget is never shown, so styling and layout are brought up to date by hand, before its
    // size is taken for the image and before timing starts.
    widget->ensurePolished();
    widget->layout()->activate();
    QImage frame(widget->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Time moves on before each frame, so the countdown isn't drawn at the same instant twice.
        clock.advance(1000);
        // Cleared first, because translucent parts would otherwise blend with the frame before.
        frame.fill(Qt::transparent);
        widget->render(&frame);
    }
}
BENCHMARK(BM_MediumWidgetFrame)->Unit(benchmark::kMillisecond);

} // namespace
