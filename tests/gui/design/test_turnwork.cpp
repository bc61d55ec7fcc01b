#include "gui/design/TurnWork.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <memory>

using namespace kairu;

namespace {

// Runs one turn of the event loop: the work queued before it, none queued during it.
void turn()
{
    QCoreApplication::processEvents();
}

// Keeps the turn busy until its time is spent.
void spendTheTurn(const TurnWork& work)
{
    while (work.hasTime()) {
    }
}

} // namespace

class TestTurnWork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A step runs once per turn, never at once, until it says it is done.
    void stepsRunOnLaterTurnsUntilDone()
    {
        TurnWork work(1'000'000);
        QObject owner;
        int steps = 0;
        work.add(&owner, TurnWork::Kind::building, [&steps] { return ++steps < 3; });
        QCOMPARE(steps, 0);
        for (int expected : {1, 2, 3, 3}) {
            turn();
            QCOMPARE(steps, expected);
        }
        QVERIFY(work.isIdle());
    }

    // Building goes first, whenever it was added; cleaning gets the turns building leaves time in.
    void buildingGoesBeforeCleaning()
    {
        TurnWork work(1'000'000);
        QObject owner;
        QStringList order;
        work.add(&owner, TurnWork::Kind::cleaning, [&] {
            order.append(QStringLiteral("clean"));
            return false;
        });
        int builds = 0;
        work.add(&owner, TurnWork::Kind::building, [&] {
            order.append(QStringLiteral("build"));
            spendTheTurn(work);
            return ++builds < 2;
        });
        turn();
        QCOMPARE(order, QStringList{QStringLiteral("build")});
        turn();
        turn();
        QCOMPARE(order,
                 (QStringList{QStringLiteral("build"), QStringLiteral("build"), QStringLiteral("clean")}));
    }

    // What was spent between turns comes out of the next turn only: after a few milliseconds that turn is
    // over, the one after has its whole budget.
    void timeSpentBetweenTurnsShortensTheNext()
    {
        constexpr qint64 budget = 10'000'000'000;
        TurnWork work(budget);
        QObject owner;
        QList<bool> timeLeft;
        work.add(&owner, TurnWork::Kind::building, [&] {
            QElapsedTimer timer;
            timer.start();
            while (timer.nsecsElapsed() < 2'000'000) {
            }
            timeLeft.append(work.hasTime());
            return timeLeft.size() < 2;
        });
        work.spend(budget);
        turn();
        turn();
        QCOMPARE(timeLeft, (QList<bool>{false, true}));
    }

    // Work whose owner is gone never runs, and a step may add work for a later turn.
    void goneOwnersAndAddedWork()
    {
        TurnWork work(1'000'000);
        auto owner = std::make_unique<QObject>();
        bool ranForGone = false;
        work.add(owner.get(), TurnWork::Kind::building, [&ranForGone] {
            ranForGone = true;
            return false;
        });
        owner.reset();
        QObject other;
        int added = 0;
        work.add(&other, TurnWork::Kind::cleaning, [&] {
            work.add(&other, TurnWork::Kind::building, [&added] {
                ++added;
                return false;
            });
            return false;
        });
        turn();
        QVERIFY(!ranForGone);
        QCOMPARE(added, 0);
        turn();
        QCOMPARE(added, 1);
        QVERIFY(work.isIdle());
    }
};

QTEST_MAIN(TestTurnWork)
#include "test_turnwork.moc"
