/*
 * Replays scripted sequences of start-up, input, session states and waiting against
 * SettledMemoryReturn, and checks how often and at which millisecond its callback runs. The rows
 * are lists of words that Steps turns into calls on the object, the fake machine or the scheduler.
 * Time moves only through the "wait" steps, so the expected times are exact and no test sleeps.
 * One table covers what begins or cancels the wait, the other how input pushes it back.
 */
#include "app/engine/FakeSessionMachine.h"
#include "gui/kairu/SettledMemoryReturn.h"
#include "platform/time/Clock.h"

#include <QDateTime>
#include <QList>
#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;
using kairu::test::FakeSessionMachine;

namespace {

// Each step is "start" (the first window shows), "input" (a key or the mouse), "wait <ms>", or a state the
// machine announces.
struct Steps
{
    // Declaration order matters: the scheduler is built on the clock, the machine on both, and
    // settledMemory on all three. Its callback also uses begin and givenBackAt, so it comes last
    // and is destroyed first.
    ManualClock clock;
    ManualScheduler scheduler{clock};
    FakeSessionMachine machine{clock, scheduler};
    const QDateTime begin = clock.now();
    // When each return ran, in milliseconds from the first step.
    QList<qint64> givenBackAt;
    // The callback reads the clock while the scheduler is advancing, so it records the moment the
    // return fell due, not the end of the wait: 5000 even inside a single 60000 ms step.
    SettledMemoryReturn settledMemory{machine, scheduler, clock,
                                      [this] { givenBackAt.append(begin.msecsTo(clock.now())); }};

    // Runs the steps in order and stops with false at a word it can't read. The tests verify the
    // result, so a misspelt step fails its row instead of passing as one that expects no return.
    bool run(const QStringList& steps)
    {
        for (const QString& step : steps) {
            if (step == u"start")
                settledMemory.started();
            else if (step == u"input")
                settledMemory.interacted();
            else if (step.startsWith(u"wait "))
                scheduler.advance(std::chrono::milliseconds(step.mid(5).toLongLong()));
            else if (const auto state = SessionStateFromString(step))
                machine.setState(*state);
            else
                return false;
        }
        return true;
    }
};

} // namespace

class TestSettledMemoryReturn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void givesBackOnceSettled_data();
    void givesBackOnceSettled();
    void waitsUntilInputStops_data();
    void waitsUntilInputStops();
};

void TestSettledMemoryReturn::givesBackOnceSettled_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("givenBack");
    // The count goes into a "wait" step, which is read as milliseconds, so settle has to be
    // counted in milliseconds too.
    const QString settled = u"wait %1"_qs.arg(SettledMemoryReturn::settle.count());
    const QString almost = u"wait %1"_qs.arg(SettledMemoryReturn::settle.count() - 1);
    QTest::newRow("after start-up") << QStringList{u"start"_qs, settled} << 1;
    QTest::newRow("not before start-up settles") << QStringList{u"start"_qs, almost} << 0;
    // The second start begins the wait anew: nearly two full waits pass in total, yet neither runs
    // to its end.
    QTest::newRow("launched, then the window shows")
        << QStringList{u"start"_qs, almost, u"start"_qs, almost} << 0;
    QTest::newRow("settled from the window's showing")
        << QStringList{u"start"_qs, almost, u"start"_qs, settled} << 1;
    QTest::newRow("a focus and its reflection back at idle")
        << QStringList{u"breathe"_qs, u"session"_qs, u"session_reflect"_qs, u"idle"_qs, settled} << 1;
    QTest::newRow("a break back at idle")
        << QStringList{u"rest"_qs, u"rest_end"_qs, u"idle"_qs, settled} << 1;
    // No other state comes before these, so there is no session to settle from and idle alone
    // begins no wait.
    QTest::newRow("idle announced again") << QStringList{u"idle"_qs, u"idle"_qs, settled} << 0;
    QTest::newRow("a session begun before start-up settles")
        << QStringList{u"start"_qs, almost, u"breathe"_qs, settled} << 0;
    // Leaving idle drops the pending return for good; the full wait that follows, spent in a
    // session, must not bring it back.
    QTest::newRow("a session begun before the last one settles")
        << QStringList{u"session"_qs, u"idle"_qs, almost, u"breathe"_qs, u"session"_qs, settled} << 0;
    QTest::newRow("two sessions") << QStringList{u"session"_qs, u"idle"_qs, settled,
                                                 u"rest"_qs,    u"idle"_qs, settled}
                                  << 2;
}

void TestSettledMemoryReturn::givesBackOnceSettled()
{
    QFETCH(QStringList, steps);
    QFETCH(int, givenBack);
    Steps run;
    QVERIFY(run.run(steps));
    QCOMPARE(run.givenBackAt.size(), givenBack);
}

void TestSettledMemoryReturn::waitsUntilInputStops_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<qint64>>("givenBackAt");
    const QString later = u"wait 60000"_qs;
    QTest::newRow("input before the wait ends restarts it")
        << QStringList{u"start"_qs, u"wait 2000"_qs, u"input"_qs, later} << QList<qint64>{5000};
    QTest::newRow("input a moment before it ends")
        << QStringList{u"start"_qs, u"wait 2999"_qs, u"input"_qs, later} << QList<qint64>{5999};
    // Input lands at 2000, 4500 and twice at 7000; only the last counts, giving 7000 + 3000 =
    // 10000, and the doubled input still yields one return.
    QTest::newRow("repeated input keeps pushing it")
        << QStringList{u"start"_qs,     u"wait 2000"_qs, u"input"_qs,
                       u"wait 2500"_qs, u"input"_qs,     u"wait 2500"_qs,
                       u"input"_qs,     u"input"_qs,     later}
        << QList<qint64>{10000};
    QTest::newRow("input with nothing pending") << QStringList{u"input"_qs, later} << QList<qint64>{};
    QTest::newRow("input after the return")
        << QStringList{u"start"_qs, u"wait 3000"_qs, u"input"_qs, later} << QList<qint64>{3000};
    // Input during the session leaves nothing behind: the wait runs from idle at 1000, so the
    // return comes at 4000.
    QTest::newRow("input during a session, then idle")
        << QStringList{u"session"_qs, u"input"_qs, u"wait 1000"_qs, u"idle"_qs, later} << QList<qint64>{4000};
    // The first return comes at 5000 and the long wait ends at 62000, where idle begins a fresh
    // wait that ends at 65000.
    QTest::newRow("earlier input does not hold the next return")
        << QStringList{u"start"_qs, u"wait 2000"_qs, u"input"_qs, later, u"session"_qs, u"idle"_qs, later}
        << QList<qint64>{5000, 65000};
    QTest::newRow("a session begun while input holds it")
        << QStringList{u"start"_qs, u"wait 2000"_qs, u"input"_qs, u"wait 2000"_qs, u"breathe"_qs, later}
        << QList<qint64>{};
    // The new start at 2500 replaces the wait that input had moved to 5000, so there is one
    // return, at 5500.
    QTest::newRow("started again after input")
        << QStringList{u"start"_qs, u"wait 2000"_qs, u"input"_qs, u"wait 500"_qs, u"start"_qs, later}
        << QList<qint64>{5500};
}

void TestSettledMemoryReturn::waitsUntilInputStops()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<qint64>, givenBackAt);
    Steps run;
    // Taken before the first step, so that anything the fixture itself schedules while being built
    // isn't mistaken for a leftover.
    const int scheduledBefore = run.scheduler.pendingCount();
    QVERIFY(run.run(steps));
    QCOMPARE(run.givenBackAt, givenBackAt);
    // Nothing left waiting, nor anything scheduled by input alone.
    QCOMPARE(run.scheduler.pendingCount(), scheduledBefore);
}

QTEST_GUILESS_MAIN(TestSettledMemoryReturn)
#include "test_settledmemoryreturn.moc"
