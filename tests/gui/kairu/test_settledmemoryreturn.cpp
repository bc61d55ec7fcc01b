#include "app/engine/FakeSessionMachine.h"
#include "gui/kairu/SettledMemoryReturn.h"
#include "platform/time/Clock.h"

#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;
using kairu::test::FakeSessionMachine;

// Each step is "start" (the first window shows), "wait <ms>", or a state the machine announces.
class TestSettledMemoryReturn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void givesBackOnceSettled_data();
    void givesBackOnceSettled();
};

void TestSettledMemoryReturn::givesBackOnceSettled_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("givenBack");
    const QString settled = u"wait %1"_qs.arg(SettledMemoryReturn::settle.count());
    const QString almost = u"wait %1"_qs.arg(SettledMemoryReturn::settle.count() - 1);
    QTest::newRow("after start-up") << QStringList{u"start"_qs, settled} << 1;
    QTest::newRow("not before start-up settles") << QStringList{u"start"_qs, almost} << 0;
    QTest::newRow("launched, then the window shows")
        << QStringList{u"start"_qs, almost, u"start"_qs, almost} << 0;
    QTest::newRow("settled from the window's showing")
        << QStringList{u"start"_qs, almost, u"start"_qs, settled} << 1;
    QTest::newRow("a focus and its reflection back at idle")
        << QStringList{u"breathe"_qs, u"session"_qs, u"session_reflect"_qs, u"idle"_qs, settled} << 1;
    QTest::newRow("a break back at idle")
        << QStringList{u"rest"_qs, u"rest_end"_qs, u"idle"_qs, settled} << 1;
    QTest::newRow("idle announced again") << QStringList{u"idle"_qs, u"idle"_qs, settled} << 0;
    QTest::newRow("a session begun before start-up settles")
        << QStringList{u"start"_qs, almost, u"breathe"_qs, settled} << 0;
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
    ManualClock clock;
    ManualScheduler scheduler(clock);
    FakeSessionMachine machine(clock, scheduler);
    int calls = 0;
    SettledMemoryReturn settledMemory(machine, scheduler, [&calls] { ++calls; });
    for (const QString& step : std::as_const(steps)) {
        if (step == u"start")
            settledMemory.started();
        else if (step.startsWith(u"wait "))
            scheduler.advance(std::chrono::milliseconds(step.mid(5).toLongLong()));
        else if (const auto state = SessionStateFromString(step))
            machine.setState(*state);
        else
            QFAIL(qPrintable(u"unknown step "_qs + step));
    }
    QCOMPARE(calls, givenBack);
}

QTEST_GUILESS_MAIN(TestSettledMemoryReturn)
#include "test_settledmemoryreturn.moc"
