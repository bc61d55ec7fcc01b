/*
 * Tests the countdown on virtual time: states, ticks, pauses and the values derived from them.
 * Fixture joins a manual clock, a manual scheduler and a recording wrapper, and its tick handler
 * collects each tick with its second since the start. Advancing through the fixture moves time and
 * fires timers, while advancing the clock alone moves time without ticks. In these tests elapsed
 * time is now minus start minus the pause buffer, or pause date minus start minus buffer while
 * paused, and is not below zero.
 */
#include "RecordingScheduler.h"
#include "app/engine/CountdownTimer.h"
#include "app/model/date/DurationText.h"
#include "platform/time/Clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;
using State = CountdownTimer::State;

namespace {

struct Tick
{
    State state;
    double elapsed;
    double pauseBuffer;
    qint64 atSecond; // seconds after the fixture's start
};

// A countdown on virtual time that records every tick.
struct Fixture
{
    // Declared in order of dependence: the scheduler drives the clock, the recorder wraps the
    // scheduler, and the timer uses the clock and the recorder.
    ManualClock clock;
    ManualScheduler manual{clock};
    RecordingScheduler scheduler{manual};
    QDateTime t0 = clock.now();
    CountdownTimer timer{clock, scheduler};
    QList<Tick> ticks;

    Fixture()
    {
        timer.setOnTick(
            [this](State state, double elapsed, double buffer, const QDateTime&, const QDateTime& now) {
                // The handler captures `this`, so a Fixture must stay where it was built and not
                // be copied or moved.
                ticks.append({state, elapsed, buffer, t0.secsTo(now)});
            });
    }
    QDateTime at(qint64 seconds) const { return t0.addSecs(seconds); }
    void advance(std::chrono::milliseconds by) { manual.advance(by); }
};

} // namespace

class TestCountdownTimer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freshInstanceIsIdle();
    void startInThePastOverflowsAtOnce();
    void runsPastItsLengthIntoOverflow();
    void ticksOncePerSecondOnAPreciseTimer();
    void pauseAndResumeMoveTheEnd();
    void pauseAndUnpauseOutOfPlaceChangeNothing();
    void resumingAfterTheEndOverflowsOnTheNextTick();
    void overrideWithOnlyALengthKeepsTheRest();
    void restartReplacesTheClock();
    void stopResetsAndSilences();
    void resetAloneKeepsTicking();
    void derivedValuesFollowTheClockNotTheTicks();
    void progress_data();
    void progress();
    void remainingTimeShowsToTheNearestSecond_data();
    void remainingTimeShowsToTheNearestSecond();
};

void TestCountdownTimer::freshInstanceIsIdle()
{
    Fixture f;
    QCOMPARE(f.timer.state(), State::Idle);
    QCOMPARE(f.timer.startDate(), f.t0);
    QCOMPARE(f.timer.pauseDate(), f.t0);
    QCOMPARE(f.timer.relativeSecondElapsed(), 0.0);
    QCOMPARE(f.timer.secondRemaining(), 0.0);
    // With a length of zero the countdown counts as complete, so normalized progress is 1 and not
    // 0.
    QCOMPARE(f.timer.normalizedProgress(), 1.0);
    QCOMPARE(f.timer.relativeProgress(), 0.0);
    QVERIFY(!f.timer.isTicking());
    f.advance(10s);
    QVERIFY(f.ticks.isEmpty());
}

void TestCountdownTimer::startInThePastOverflowsAtOnce()
{
    Fixture f;
    QSignalSpy states(&f.timer, &CountdownTimer::stateChanged);
    // Started 600 s ago with a length of 300 s, so the end passed 300 s before the call. The
    // overflow is expected straight away, without waiting for a tick.
    f.timer.overrideTimer(f.at(-600), std::nullopt, 300.0);
    QCOMPARE(f.timer.state(), State::Overflowed);
    // Started first, then corrected, as every assignment is announced.
    QCOMPARE(states.size(), 2);
    QCOMPARE(states[0][0].value<State>(), State::Started);
    QCOMPARE(f.timer.relativeSecondElapsed(), 600.0);
    // Elapsed time runs on past the length, but the remaining time stops at zero instead of
    // turning into -300.
    QCOMPARE(f.timer.secondRemaining(), 0.0);
    QCOMPARE(f.timer.normalizedProgress(), 1.0);
    QCOMPARE(f.timer.relativeProgress(), 0.0);
}

void TestCountdownTimer::runsPastItsLengthIntoOverflow()
{
    Fixture f;
    f.timer.overrideTimer(f.t0, std::nullopt, 1500.0, 0.0);
    QCOMPARE(f.timer.state(), State::Started);
    f.advance(600s);
    QCOMPARE(f.timer.relativeSecondElapsed(), 600.0);
    QCOMPARE(f.timer.secondRemaining(), 900.0);
    f.advance(900s);
    // Exactly at the planned length the countdown has not yet overflowed.
    QCOMPARE(f.timer.state(), State::Started);
    QCOMPARE(f.timer.secondRemaining(), 0.0);
    // The comparison is strict: 1500 of 1500 s is still Started, and the tick at 1501 s brings the
    // overflow.
    f.advance(1s);
    QCOMPARE(f.timer.state(), State::Overflowed);
    QCOMPARE(f.ticks.last().state, State::Overflowed);
    QCOMPARE(f.ticks.last().elapsed, 1501.0);
    f.advance(600s);
    // Elapsed time goes on counting in overflow: 1501 + 600 = 2101.
    QCOMPARE(f.timer.relativeSecondElapsed(), 2101.0);
    QCOMPARE(f.timer.secondRemaining(), 0.0);
    QCOMPARE(f.timer.normalizedProgress(), 1.0);
}

void TestCountdownTimer::ticksOncePerSecondOnAPreciseTimer()
{
    Fixture f;
    QSignalSpy changed(&f.timer, &CountdownTimer::changed);
    f.timer.overrideTimer(f.t0, std::nullopt, 60.0);
    // Drops the signals sent by the start itself, so the ten counted below come from the ticks.
    changed.clear();
    f.advance(10s);
    QCOMPARE(f.ticks.size(), 10);
    QCOMPARE(changed.size(), 10);
    for (int i = 0; i < f.ticks.size(); ++i) {
        QCOMPARE(f.ticks[i].atSecond, i + 1);
        QCOMPARE(f.ticks[i].elapsed, double(i + 1));
    }
    // One repeating request serves all ten ticks. A timer set anew after each tick would show up
    // here as several requests.
    QCOMPARE(f.scheduler.requests.size(), 1);
    QCOMPARE(f.scheduler.requests[0].delay, 1000ms);
    QVERIFY(f.scheduler.requests[0].repeating);
    QCOMPARE(f.scheduler.requests[0].precision, TimerPrecision::Precise);
}

void TestCountdownTimer::pauseAndResumeMoveTheEnd()
{
    Fixture f;
    f.timer.overrideTimer(f.t0, std::nullopt, 1500.0, 0.0);
    f.advance(300s);
    f.timer.pause();
    QCOMPARE(f.timer.state(), State::Paused);
    QCOMPARE(f.timer.pauseDate(), f.at(300));
    const int ticksBefore = int(f.ticks.size());
    f.advance(60s);
    // The clock keeps ticking while paused, but the elapsed time stands still.
    QCOMPARE(f.ticks.size(), ticksBefore + 60);
    QCOMPARE(f.ticks.last().state, State::Paused);
    QCOMPARE(f.timer.relativeSecondElapsed(), 300.0);
    QCOMPARE(f.timer.secondRemaining(), 1200.0);

    QList<std::tuple<QDateTime, QDateTime, double>> ends;
    // The callback gets the pause's start, its end and its length, here 300, 360 and 60 s after
    // the start or in duration.
    f.timer.unpause([&](const QDateTime& pauseDate, const QDateTime& now, double buffer) {
        ends.append({pauseDate, now, buffer});
    });
    QCOMPARE(ends.size(), 1);
    QCOMPARE(std::get<0>(ends[0]), f.at(300));
    QCOMPARE(std::get<1>(ends[0]), f.at(360));
    QCOMPARE(std::get<2>(ends[0]), 60.0);
    QCOMPARE(f.timer.pauseBuffer(), 60.0);
    QCOMPARE(f.timer.state(), State::Started);

    f.advance(100s);
    QCOMPARE(f.timer.relativeSecondElapsed(), 400.0); // 460 s on the wall, 60 of them paused
    // The planned end moves later by the pause: overflow comes at 1560 s, not 1500 s.
    f.advance(1100s);
    // 400 s elapsed plus 1100 s makes exactly 1500, so the countdown is still within its length by
    // the strict rule.
    QCOMPARE(f.timer.state(), State::Started);
    f.advance(1s);
    QCOMPARE(f.timer.state(), State::Overflowed);

    // A second pause adds to the buffer.
    f.timer.pause();
    // The countdown had already overflowed when it was paused, so pausing works from that state
    // too. The buffer becomes 60 + 30 = 90 s.
    f.advance(30s);
    f.timer.unpause();
    QCOMPARE(f.timer.pauseBuffer(), 90.0);
}

void TestCountdownTimer::pauseAndUnpauseOutOfPlaceChangeNothing()
{
    Fixture f;
    f.timer.pause();
    QCOMPARE(f.timer.state(), State::Idle);
    QCOMPARE(f.timer.pauseDate(), f.t0);

    bool called = false;
    const auto onEnd = [&](const QDateTime&, const QDateTime&, double) { called = true; };
    f.timer.overrideTimer(f.t0, std::nullopt, 1500.0);
    // Nothing is paused here, so the callback must stay silent and the buffer must stay at zero.
    f.timer.unpause(onEnd);
    QVERIFY(!called);
    QCOMPARE(f.timer.pauseBuffer(), 0.0);

    f.advance(10s);
    f.timer.pause();
    f.advance(10s);
    f.timer.pause(); // a second pause keeps the first pause date
    QCOMPARE(f.timer.pauseDate(), f.at(10));
    // A pause date given from outside is also ignored while a pause is running; 10 s stays in
    // place of 15 s.
    f.timer.overridePause(f.at(15));
    QCOMPARE(f.timer.pauseDate(), f.at(10));
    f.timer.unpause(onEnd);
    QVERIFY(called);
    // Paused from 10 s to 20 s. Had either later pause call moved the date, the buffer would be
    // shorter.
    QCOMPARE(f.timer.pauseBuffer(), 10.0);
}

void TestCountdownTimer::resumingAfterTheEndOverflowsOnTheNextTick()
{
    Fixture f;
    f.timer.overrideTimer(f.t0, std::nullopt, 100.0);
    f.advance(150s);
    QCOMPARE(f.timer.state(), State::Overflowed);
    // Sets a pause back in time: it is 150 s now, but the pause counts from 120 s, so elapsed time
    // falls back to 120.
    f.timer.overridePause(f.at(120));
    QCOMPARE(f.timer.state(), State::Paused);
    QCOMPARE(f.timer.relativeSecondElapsed(), 120.0);
    f.advance(500ms);
    f.timer.unpause();
    // Resumed at 150.5 s after a pause from 120 s gives 30.5 s. Elapsed time is then still 120 s
    // of a 100 s length, which the tick at 151 s turns into an overflow.
    QCOMPARE(f.timer.pauseBuffer(), 30.5);
    // Resuming always starts again; the next tick notices the overrun.
    QCOMPARE(f.timer.state(), State::Started);
    f.advance(500ms);
    QCOMPARE(f.timer.state(), State::Overflowed);
}

void TestCountdownTimer::overrideWithOnlyALengthKeepsTheRest()
{
    Fixture f;
    f.timer.overrideTimer(f.at(-100), f.at(-40), 1500.0, 25.0);
    f.advance(5s);
    // Empty arguments mean "keep the present value", for the dates and the buffer alike, so the
    // length can change in the middle of a focus.
    f.timer.overrideTimer(std::nullopt, std::nullopt, 1800.0);
    QCOMPARE(f.timer.startDate(), f.at(-100));
    QCOMPARE(f.timer.pauseDate(), f.at(-40));
    QCOMPARE(f.timer.pauseBuffer(), 25.0);
    QCOMPARE(f.timer.totalSecond(), 1800.0);
    QCOMPARE(f.timer.state(), State::Started);
    // At 5 s, with a start at -100 s and a buffer of 25 s: 105 - 25 = 80. The pause date plays no
    // part while the countdown runs.
    QCOMPARE(f.timer.relativeSecondElapsed(), 80.0);
}

void TestCountdownTimer::restartReplacesTheClock()
{
    Fixture f;
    f.timer.overrideTimer(f.t0, std::nullopt, 1500.0);
    f.advance(1500ms);
    QCOMPARE(f.ticks.size(), 1);
    // The new clock counts its second from the restart, and the old one is gone.
    f.timer.overrideTimer(f.clock.now(), std::nullopt, 300.0);
    // Exactly one timer may be pending; a leftover from the first start would add ticks at its own
    // half-second offset.
    QCOMPARE(f.manual.pendingCount(), 1);
    f.advance(900ms);
    QCOMPARE(f.ticks.size(), 1);
    f.advance(100ms);
    QCOMPARE(f.ticks.size(), 2);
    QCOMPARE(f.ticks.last().elapsed, 1.0);
}

void TestCountdownTimer::stopResetsAndSilences()
{
    Fixture f;
    f.timer.overrideTimer(f.t0, std::nullopt, 1500.0);
    f.advance(10s);
    f.timer.pause();
    f.advance(5s);
    f.timer.unpause();
    // Stopping clears the state, length and buffer and ends the ticking. The dates keep their last
    // values, so they mean nothing by themselves once the countdown is idle.
    f.timer.stop();
    QCOMPARE(f.timer.state(), State::Idle);
    QCOMPARE(f.timer.totalSecond(), 0.0);
    QCOMPARE(f.timer.pauseBuffer(), 0.0);
    QCOMPARE(f.timer.startDate(), f.t0); // the dates stay
    QCOMPARE(f.timer.pauseDate(), f.at(10));
    QVERIFY(!f.timer.isTicking());
    const auto count = f.ticks.size();
    f.advance(60s);
    QCOMPARE(f.ticks.size(), count);
}

void TestCountdownTimer::resetAloneKeepsTicking()
{
    Fixture f;
    f.timer.overrideTimer(f.t0, std::nullopt, 1500.0);
    // Unlike stop(), reset() leaves the repeating timer alone: ticks still arrive, but as Idle
    // with nothing elapsed.
    f.timer.reset();
    QCOMPARE(f.timer.state(), State::Idle);
    f.advance(3s);
    QCOMPARE(f.ticks.size(), 3);
    QCOMPARE(f.ticks.last().state, State::Idle);
    QCOMPARE(f.ticks.last().elapsed, 0.0);
}

void TestCountdownTimer::derivedValuesFollowTheClockNotTheTicks()
{
    Fixture f;
    f.timer.overrideTimer(f.t0, std::nullopt, 1500.0);
    // Wall time moves on without any tick (a sleeping machine): the values still read true.
    f.clock.advance(1'234'500);
    QCOMPARE(f.timer.relativeSecondElapsed(), 1234.5);
    QCOMPARE(f.timer.secondRemaining(), 265.5);
    // A start in the future reads as nothing elapsed and the whole length left.
    f.timer.overrideTimer(f.clock.now().addSecs(30), std::nullopt, 600.0);
    QCOMPARE(f.timer.relativeSecondElapsed(), 0.0);
    QCOMPARE(f.timer.secondRemaining(), 600.0);
}

void TestCountdownTimer::progress_data()
{
    QTest::addColumn<double>("totalSecond");
    QTest::addColumn<int>("elapsedSecond");
    QTest::addColumn<double>("normalized");
    QTest::addColumn<double>("relative");
    // Relative progress is the remaining time as a share of one hour: 1500 s of 3600 s is 25/60,
    // whatever the full length.
    QTest::newRow("25 min left of 25") << 1500.0 << 0 << 0.0 << 25.0 / 60;
    QTest::newRow("half of 50 min") << 3000.0 << 1500 << 0.5 << 25.0 / 60;
    // 5400 s are left, one and a half hours, and the share is capped at 1. Normalized progress is
    // 1800 / 7200 = 0.25.
    QTest::newRow("over an hour left") << 7200.0 << 1800 << 0.25 << 1.0;
    QTest::newRow("at the end") << 600.0 << 600 << 1.0 << 0.0;
    QTest::newRow("overflowed") << 600.0 << 900 << 1.0 << 0.0;
    // No length to divide by: the countdown is expected to read as finished, with nothing left.
    QTest::newRow("zero length") << 0.0 << 10 << 1.0 << 0.0;
}

void TestCountdownTimer::progress()
{
    QFETCH(double, totalSecond);
    QFETCH(int, elapsedSecond);
    QFETCH(double, normalized);
    QFETCH(double, relative);
    Fixture f;
    f.timer.overrideTimer(f.t0, std::nullopt, totalSecond);
    // Advances the clock alone, so the values are checked straight from the time, with no tick in
    // between.
    f.clock.advance(qint64(elapsedSecond) * 1000);
    QCOMPARE(f.timer.normalizedProgress(), normalized);
    QCOMPARE(f.timer.relativeProgress(), relative);
}

void TestCountdownTimer::remainingTimeShowsToTheNearestSecond_data()
{
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<qint64>("shownSeconds");
    // 1500 - 1440.5 = 59.5 s is rounded up to 60, while 59.4 s below goes down to 59.
    QTest::newRow("59.5 s left") << qint64(1'440'500) << qint64(60);
    QTest::newRow("59.4 s left") << qint64(1'440'600) << qint64(59);
    QTest::newRow("all left") << qint64(0) << qint64(1500);
    QTest::newRow("overflowed") << qint64(2'000'000) << qint64(0);
}

void TestCountdownTimer::remainingTimeShowsToTheNearestSecond()
{
    QFETCH(qint64, elapsedMs);
    QFETCH(qint64, shownSeconds);
    Fixture f;
    f.timer.overrideTimer(f.t0, std::nullopt, 1500.0);
    f.clock.advance(elapsedMs);
    // Compared through the shared clock text, so the test fixes the rounding and leaves the format
    // to that function.
    QCOMPARE(f.timer.secondRemainingDisplay(), clockString(shownSeconds));
}

QTEST_GUILESS_MAIN(TestCountdownTimer)
#include "test_countdown_timer.moc"
