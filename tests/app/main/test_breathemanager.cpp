/*
 * Checks a guided breathing exercise that counts breaths and then asks for focus to start, all on
 * virtual time. Breathing prepares the mock setting and the machine's state, builds the manager
 * over them and moves time by hand. The tests change the machine's state or advance the scheduler,
 * then read the manager's counters, the number of pending timers and the start-focus events that
 * the fake machine recorded.
 */
#include "app/engine/FakeSessionMachine.h"

#include "app/main/BreatheManager.h"
#include "app/settings/profile/MockSettingContainer.h"
#include "platform/time/Clock.h"

#include <QtTest>
#include <algorithm>

using namespace kairu;
using namespace kairu::test;

namespace {

using S = SessionState;

// The exercise over a machine that only remembers, on virtual time: the focus start it asks for never moves
// the state unless the test does.
struct Breathing
{
    explicit Breathing(qint64 totalBreath, S state = S::idle)
    {
        // Setting and state must be in place before the manager is built below: a test that begins
        // in breathe expects the manager to act on both straight away.
        settings.setMockValue(totalBreath, &UserSettingOptional::totalBreath);
        machine.setState(state);
        manager = std::make_unique<BreatheManager>(
            BreatheManager::Collaborators{settings, machine, machine, clock, scheduler});
    }

    void advanceMs(qint64 ms) { scheduler.advance(std::chrono::milliseconds(ms)); }
    // Whole seconds, so that each tick's values can be read.
    void tick() { advanceMs(1000); }
    int startFocusCount() const
    {
        return int(std::count_if(machine.events.cbegin(), machine.events.cend(),
                                 [](const SessionEvent& e) { return e.isStartFocus(); }));
    }

    // Member order matters: the scheduler takes the clock, the machine takes both, and the manager
    // uses all the others, so it is declared last and destroyed first.
    ManualClock clock{QDateTime::fromString(QStringLiteral("2024-03-04T09:00:00Z"), Qt::ISODate)};
    ManualScheduler scheduler{clock};
    MockSettingContainer settings;
    FakeSessionMachine machine{clock, scheduler};
    std::unique_ptr<BreatheManager> manager;
};

} // namespace

class TestBreatheManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void idleOutsideBreathe();
    void threeBreaths();
    void repeatedBreatheKeepsCounting();
    void zeroBreathsStartAtOnce();
    void leavingMidwayRestores();
    void pulse_data();
    void pulse();
    void pulseFollowsTheClock();
};

void TestBreatheManager::idleOutsideBreathe()
{
    Breathing b(3, S::session);
    QCOMPARE(b.manager->totalBreatheCount(), qint64(0));
    QCOMPARE(b.scheduler.pendingCount(), 0);
    b.machine.setState(S::breathe);
    QCOMPARE(b.manager->totalBreatheCount(), qint64(3));
    // Entering breathe puts two timers to work, and leaving it must cancel both.
    QCOMPARE(b.scheduler.pendingCount(), 2);
    b.machine.setState(S::session);
    QCOMPARE(b.scheduler.pendingCount(), 0);
}

void TestBreatheManager::threeBreaths()
{
    // Already in breathe when made: the current state counts at once.
    Breathing b(3, S::breathe);
    QString inOut;
    QList<qint64> breaths;
    int startedAt = 0;
    for (int tick = 1; tick <= 26; ++tick) {
        b.tick();
        inOut += b.manager->isBreatheIn() ? u'i' : u'o';
        breaths << b.manager->breatheCount();
        if (startedAt == 0 && b.startFocusCount() > 0)
            startedAt = tick;
    }
    // Counting begins at second 1, so after tick n the current second is n + 1. The first breath
    // therefore shows three i's, not four: its first second was over before the first reading. A
    // whole breath is four seconds in and four out.
    QCOMPARE(inOut.left(24), QStringLiteral("iiioooo"
                                            "iiiioooo"
                                            "iiiioooo"
                                            "i"));
    // Index 6 is tick 7, the last second of breath 1; tick 8 opens breath 2 and tick 16 breath 3.
    QCOMPARE(breaths[6], qint64(1));
    QCOMPARE(breaths[7], qint64(2));
    QCOMPARE(breaths[15], qint64(3));
    // Three breaths of eight seconds end at tick 24; ticks 24, 25 and 26 then ask once each.
    QCOMPARE(startedAt, 24);
    // Asked again each second while the machine stays in breathe.
    QCOMPARE(b.startFocusCount(), 3);
    b.machine.setState(S::session);
    b.tick();
    b.tick();
    QCOMPARE(b.startFocusCount(), 3);
}

void TestBreatheManager::repeatedBreatheKeepsCounting()
{
    Breathing b(2, S::breathe);
    b.tick();
    b.tick();
    b.tick();
    b.machine.setState(S::breathe);
    // Three ticks from second 1 give 4; a restart would have gone back to 1.
    QCOMPARE(b.manager->currentBreatheSecond(), qint64(4));
    QCOMPARE(b.scheduler.pendingCount(), 2);
}

void TestBreatheManager::zeroBreathsStartAtOnce()
{
    Breathing b(0, S::breathe);
    b.tick();
    QCOMPARE(b.startFocusCount(), 1);
    // Nothing was counted, so a repeated breathe starts the timers again: still two, not four.
    b.machine.setState(S::breathe);
    QCOMPARE(b.scheduler.pendingCount(), 2);
    QCOMPARE(b.manager->currentBreatheSecond(), qint64(1));
}

void TestBreatheManager::leavingMidwayRestores()
{
    Breathing b(3, S::breathe);
    // 5.5 seconds lies in the outward half, from 4 to 8, with the circle still shrinking from 11
    // to 1.
    b.advanceMs(5'500);
    QVERIFY(!b.manager->isBreatheIn());
    QVERIFY(b.manager->pulseScale() > 1);
    b.machine.setState(S::idle);
    QCOMPARE(b.manager->totalBreatheCount(), qint64(0));
    QCOMPARE(b.manager->currentBreatheSecond(), qint64(1));
    QCOMPARE(b.manager->breatheCount(), qint64(1));
    QCOMPARE(b.manager->isBreatheIn(), true);
    QCOMPARE(b.manager->pulseScale(), 1.0);
    QCOMPARE(b.scheduler.pendingCount(), 0);
    // Thirty seconds outlast the 24 that three breaths take, so a timer left running would have
    // asked for focus by now.
    b.advanceMs(30'000);
    QCOMPARE(b.startFocusCount(), 0);
}

void TestBreatheManager::pulse_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("scale");

    // The scale goes from 1 to 11 and back in eight seconds, then repeats: 12 seconds is 4 into
    // the second breath, so 11 again.
    QTest::newRow("start of a breath") << 0.0 << 1.0;
    QTest::newRow("half way: full") << 4.0 << 11.0;
    QTest::newRow("a quarter: middle") << 2.0 << 6.0;
    QTest::newRow("end of the breath") << 8.0 << 1.0;
    QTest::newRow("second breath, half way") << 12.0 << 11.0;
}

void TestBreatheManager::pulse()
{
    QFETCH(double, seconds);
    QFETCH(double, scale);
    QVERIFY2(qAbs(BreatheManager::pulseScaleAt(seconds) - scale) < 1e-9,
             qPrintable(QString::number(BreatheManager::pulseScaleAt(seconds))));
}

void TestBreatheManager::pulseFollowsTheClock()
{
    Breathing b(3, S::breathe);
    int changes = 0;
    connect(b.manager.get(), &BreatheManager::pulseScaleChanged, [&changes] { ++changes; });
    b.advanceMs(1000);
    // About sixty frames a second.
    QVERIFY2(changes >= 58 && changes <= 63, qPrintable(QString::number(changes)));
    // A frame falls exactly on the fourth second: the circle is full.
    b.advanceMs(3000);
    QVERIFY(qAbs(b.manager->pulseScale() - 11.0) < 1e-9);
}

QTEST_GUILESS_MAIN(TestBreatheManager)
#include "test_breathemanager.moc"
