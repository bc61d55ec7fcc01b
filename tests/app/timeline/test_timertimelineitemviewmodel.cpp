#include "app/timeline/TimerTimelineItemViewModel.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace kairu;

namespace {

const QDateTime kStart = QDateTime(QDate(2025, 3, 10), QTime(9, 0, 30), Qt::UTC);

} // namespace

class TestTimerTimelineItemViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The creation time until the first minute is up; then the time of each tick, once a minute.
    void ticksOnceAMinute()
    {
        ManualClock clock(kStart);
        ManualScheduler scheduler(clock);
        TimerTimelineItemViewModel model(clock, scheduler);
        QSignalSpy spy(&model, &TimerTimelineItemViewModel::nowChanged);
        QCOMPARE(model.now(), kStart);

        scheduler.advance(std::chrono::seconds(59));
        QCOMPARE(model.now(), kStart);
        QCOMPARE(spy.count(), 0);

        scheduler.advance(std::chrono::seconds(1));
        QCOMPARE(model.now(), kStart.addSecs(60));
        scheduler.advance(std::chrono::seconds(60));
        QCOMPARE(model.now(), kStart.addSecs(120));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.last().first().toDateTime(), kStart.addSecs(120));
    }

    // Leaving the screen stops the clock for good, and a second call is harmless.
    void onDisappearStopsTheTick()
    {
        ManualClock clock(kStart);
        ManualScheduler scheduler(clock);
        TimerTimelineItemViewModel model(clock, scheduler);
        scheduler.advance(std::chrono::seconds(60));
        model.onDisappear();
        model.onDisappear();
        QVERIFY(!model.isRunning());
        QSignalSpy spy(&model, &TimerTimelineItemViewModel::nowChanged);

        scheduler.advance(std::chrono::minutes(5));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(model.now(), kStart.addSecs(60));
        QCOMPARE(scheduler.pendingCount(), 0);
    }

    // Showing again reads the time at once and ticks a minute after; a second call adds no tick.
    void onAppearStartsAgain()
    {
        ManualClock clock(kStart);
        ManualScheduler scheduler(clock);
        TimerTimelineItemViewModel model(clock, scheduler);
        model.onDisappear();
        scheduler.advance(std::chrono::seconds(90));
        QSignalSpy spy(&model, &TimerTimelineItemViewModel::nowChanged);
        model.onAppear();
        model.onAppear();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(model.now(), kStart.addSecs(90));
        QCOMPARE(scheduler.pendingCount(), 1);
        scheduler.advance(std::chrono::seconds(60));
        QCOMPARE(model.now(), kStart.addSecs(150));
    }

    // A model that goes leaves no tick behind.
    void destructionCancelsTheTick()
    {
        ManualClock clock(kStart);
        ManualScheduler scheduler(clock);
        auto model = std::make_unique<TimerTimelineItemViewModel>(clock, scheduler);
        QCOMPARE(scheduler.pendingCount(), 1);
        model.reset();
        QCOMPARE(scheduler.pendingCount(), 0);
        scheduler.advance(std::chrono::minutes(2));
    }
};

QTEST_GUILESS_MAIN(TestTimerTimelineItemViewModel)
#include "test_timertimelineitemviewmodel.moc"
