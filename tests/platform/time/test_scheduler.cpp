/*
 * Runs one-shot, repeating and aligned callbacks on two schedulers, and a debouncer on top of one
 * of them. Most cases use ManualScheduler, where advance moves the clock and runs what falls due,
 * so exact times can be compared; the QtScheduler cases need a real event loop and therefore wait.
 * Scheduling returns a Cancellable that owns the subscription: the callback lives only as long as
 * its handle, so each test keeps the handle in a variable.
 */
#include "platform/time/Clock.h"
#include "platform/time/Debouncer.h"
#include "platform/time/Scheduler.h"

#include <QSignalSpy>
#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;

class TestScheduler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firesInDeadlineOrderWithClockAtDeadline();
    void everyRepeatsUntilCancelled();
    void destroyingHandleCancels();
    void callbackMaySchedule();
    void qtSchedulerFiresOnEventLoop();
    void alignedTicksFallOnMultiples_data();
    void alignedTicksFallOnMultiples();
    void qtAlignedTicksAreShared();
    void debouncerDeliversLastOfBurst();
};

void TestScheduler::firesInDeadlineOrderWithClockAtDeadline()
{
    ManualClock clock;
    ManualScheduler scheduler(clock);
    const QDateTime start = clock.now();
    QList<QPair<QString, qint64>> fired;
    // The name is captured by copy because the returned lambda outlives this call; the rest are
    // locals of the test and may be held by reference.
    auto record = [&](QString name) { return [&, name] { fired.append({name, start.msecsTo(clock.now())}); }; };
    // The latest deadline is scheduled first, so the order of firing cannot come from the order of
    // the calls; a and a2 share a deadline and keep theirs.
    auto b = scheduler.after(2000ms, record("b"));
    auto a = scheduler.after(1000ms, record("a"));
    auto a2 = scheduler.after(1000ms, record("a2"));
    scheduler.advance(999ms);
    QVERIFY(fired.isEmpty());
    // One advance crosses both deadlines, yet the clock must read 1000 and 2000 inside the
    // callbacks and not the final 5999.
    scheduler.advance(5000ms);
    const QList<QPair<QString, qint64>> expected{{"a", 1000}, {"a2", 1000}, {"b", 2000}};
    QCOMPARE(fired, expected);
    QCOMPARE(start.msecsTo(clock.now()), 5999);
    QCOMPARE(scheduler.pendingCount(), 0);
}

void TestScheduler::everyRepeatsUntilCancelled()
{
    ManualClock clock;
    ManualScheduler scheduler(clock);
    int ticks = 0;
    auto handle = scheduler.every(1000ms, [&] { ++ticks; });
    scheduler.advance(3500ms);
    QCOMPARE(ticks, 3);
    handle.cancel();
    QVERIFY(!handle.isActive());
    scheduler.advance(5000ms);
    QCOMPARE(ticks, 3);
}

void TestScheduler::destroyingHandleCancels()
{
    ManualClock clock;
    ManualScheduler scheduler(clock);
    bool fired = false;
    {
        auto handle = scheduler.after(10ms, [&] { fired = true; });
    }
    scheduler.advance(1s);
    QVERIFY(!fired);

    Cancellable moved;
    {
        auto handle = scheduler.after(10ms, [&] { fired = true; });
        // The move hands over the subscription, so the emptied handle must not cancel it when it
        // leaves the scope.
        moved = std::move(handle);
    }
    scheduler.advance(1s);
    QVERIFY(fired);
}

void TestScheduler::callbackMaySchedule()
{
    ManualClock clock;
    ManualScheduler scheduler(clock);
    QList<int> order;
    // Kept outside the callback, since a handle local to it would cancel the inner call on return.
    Cancellable inner;
    auto outer = scheduler.after(100ms, [&] {
        order << 1;
        inner = scheduler.after(100ms, [&] { order << 2; });
    });
    // The inner call is due at 100 + 100 = 200 ms, within this same advance, because the clock
    // stands at 100 when it is scheduled.
    scheduler.advance(250ms);
    QCOMPARE(order, (QList<int>{1, 2}));
}

void TestScheduler::qtSchedulerFiresOnEventLoop()
{
    QtScheduler scheduler;
    int count = 0;
    auto once = scheduler.after(1ms, [&] { ++count; }, TimerPrecision::Precise);
    // Adding 100 makes a cancelled callback that still ran stand out from a first one that ran
    // twice.
    auto cancelled = scheduler.after(1ms, [&] { count += 100; });
    cancelled.cancel();
    QTRY_COMPARE(count, 1);
    QTest::qWait(20);
    QCOMPARE(count, 1);
}

void TestScheduler::alignedTicksFallOnMultiples_data()
{
    QTest::addColumn<qint64>("startMs");
    QTest::addColumn<qint64>("firstMs");
    // A full hour in UTC is a whole multiple of 15 s since the epoch.
    const qint64 base = QDateTime(QDate(2026, 3, 29), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch();
    QTest::newRow("between two") << base + 7'500 << base + 15'000;
    QTest::newRow("on one: the next") << base << base + 15'000;
    QTest::newRow("a moment before one") << base + 14'999 << base + 15'000;
    // Needs rounding down, not towards zero: -7500 / 15000 floors to -1, and the next multiple is
    // 0, whereas truncating would give 15000.
    QTest::newRow("before the epoch") << qint64(-7'500) << qint64(0);
}

// On the quarter minutes whenever subscribed, so subscribers made at different times tick together.
void TestScheduler::alignedTicksFallOnMultiples()
{
    QFETCH(qint64, startMs);
    QFETCH(qint64, firstMs);
    ManualClock clock(QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC));
    ManualScheduler scheduler(clock);
    QList<qint64> ticks;
    auto handle = scheduler.everyAligned(15s, [&] { ticks << clock.now().toMSecsSinceEpoch(); });
    // Ends exactly on the third tick, so a tick due at the very end of an advance must count.
    scheduler.advance(std::chrono::milliseconds(firstMs - startMs + 30'000));
    QCOMPARE(ticks, (QList<qint64>{firstMs, firstMs + 15'000, firstMs + 30'000}));
    handle.cancel();
    scheduler.advance(1min);
    QCOMPARE(ticks.size(), 3);
}

// Subscribers of one interval run back to back on one timer, each only while subscribed.
void TestScheduler::qtAlignedTicksAreShared()
{
    QtScheduler scheduler;
    QStringList runs;
    // Declared before the first subscription because that callback cancels it by reference.
    Cancellable second;
    auto first = scheduler.everyAligned(40ms, [&] {
        runs << u"first"_qs;
        if (runs.size() >= 5)
            second.cancel();
    });
    second = scheduler.everyAligned(40ms, [&] { runs << u"second"_qs; });
    QTRY_VERIFY(runs.size() >= 7);
    // Two shared ticks, then the first alone once the second was cancelled inside the third.
    QCOMPARE(runs.mid(0, 6), (QStringList{u"first"_qs, u"second"_qs, u"first"_qs, u"second"_qs, u"first"_qs,
                                          u"first"_qs}));
    first.cancel();
    const qsizetype stopped = runs.size();
    QTest::qWait(120);
    QCOMPARE(runs.size(), stopped);
}

void TestScheduler::debouncerDeliversLastOfBurst()
{
    ManualClock clock;
    ManualScheduler scheduler(clock);
    QList<int> delivered;
    Debouncer<int> debouncer(scheduler, 50ms, [&](const int& v) { delivered << v; });
    debouncer.send(1);
    scheduler.advance(30ms);
    debouncer.send(2); // restarts the quiet period
    // 1 was sent at 0 ms and 2 at 30 ms, so delivery is due at 80 ms; this stops at 79.
    scheduler.advance(49ms);
    QVERIFY(delivered.isEmpty());
    QVERIFY(debouncer.isPending());
    scheduler.advance(1ms);
    QCOMPARE(delivered, (QList<int>{2}));
    QVERIFY(!debouncer.isPending());
    scheduler.advance(1s);
    QCOMPARE(delivered.size(), 1);
}

QTEST_GUILESS_MAIN(TestScheduler)
#include "test_scheduler.moc"
