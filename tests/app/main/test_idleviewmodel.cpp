/*
 * Drives the model of a duration dial that stands for either a focus session or a break. A
 * duration in seconds and its kind are turned into a position within the hour, a count of turns
 * and a quadrant label, and a step past zero switches the kind. Values from a drag take a slower
 * path: they are held back and reach the duration through the scheduler. The tests own the clock,
 * so time passes only when they advance it.
 */
#include "app/main/IdleViewModel.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>

using namespace kairu;

// Lets the enum travel through the test table's columns as a QVariant. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(kairu::BaseType)

namespace {

// The order of the members matters: each is built from the one before it, and they are destroyed
// in reverse, so the scheduler outlives the model.
struct Fixture
{
    ManualClock clock;
    ManualScheduler scheduler{clock};
    IdleViewModel model{scheduler};

    void advance(qint64 ms) { scheduler.advance(std::chrono::milliseconds(ms)); }
};

} // namespace

class TestIdleViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new model holds 25 minutes of focus, but its dial values are not yet derived from them:
    // progress is 0.0, where updateTotalSecond(1500, session) gives 1500 / 3600 and "Q2". "XX" is
    // a starting value that no quadrant has.
    void freshModel()
    {
        Fixture f;
        QCOMPARE(f.model.totalSecond(), 1500);
        QVERIFY(f.model.type() == BaseType::session);
        QCOMPARE(f.model.taskName(), QString());
        QCOMPARE(f.model.revolution(), 0.0);
        QCOMPARE(f.model.progress(), 0.0);
        QCOMPARE(f.model.rotateTo(), QStringLiteral("XX"));
        QCOMPARE(f.model.forceRefreshID(), QStringLiteral("INIT"));
        QCOMPARE(f.model.isDragging(), false);
    }

    // Focus counts forward: 5400 seconds are 1.5 hours, so one full turn and progress 0.5. A break
    // counts backward from zero: 4500 seconds are -1.25 hours, which rounds down to turn -2 and
    // leaves 0.75.
    void dialStateFromSeconds_data()
    {
        QTest::addColumn<qint64>("second");
        QTest::addColumn<BaseType>("kind");
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("revolution");
        QTest::addColumn<bool>("negativeZero");
        QTest::addColumn<QString>("rotateTo");
        const auto focus = BaseType::session;
        const auto rest = BaseType::rest;
        QTest::newRow("focus 0") << qint64(0) << focus << 0.0 << 0.0 << false << "Q1";
        QTest::newRow("focus 1500") << qint64(1500) << focus << 1500.0 / 3600 << 0.0 << false << "Q2";
        QTest::newRow("focus 3600") << qint64(3600) << focus << 0.0 << 1.0 << false << "Q1";
        QTest::newRow("focus 5400") << qint64(5400) << focus << 0.5 << 1.0 << false << "Q2";
        // The empty break is the exception: progress is 1.0, the end of the dial, and not the
        // remainder 0.0 that a break of a full hour gives.
        QTest::newRow("break 0") << qint64(0) << rest << 1.0 << 0.0 << true << "Q4";
        QTest::newRow("break 300") << qint64(300) << rest << 1 - 300.0 / 3600 << -1.0 << false << "Q4";
        QTest::newRow("break 900") << qint64(900) << rest << 0.75 << -1.0 << false << "Q3";
        QTest::newRow("break 3600") << qint64(3600) << rest << 0.0 << -1.0 << false << "Q1";
        QTest::newRow("break 4500") << qint64(4500) << rest << 0.75 << -2.0 << false << "Q3";
    }

    void dialStateFromSeconds()
    {
        QFETCH(qint64, second);
        QFETCH(BaseType, kind);
        QFETCH(double, progress);
        QFETCH(double, revolution);
        QFETCH(bool, negativeZero);
        QFETCH(QString, rotateTo);
        Fixture f;
        f.model.updateTotalSecond(second, kind);
        QCOMPARE(f.model.totalSecond(), second);
        QVERIFY(f.model.type() == kind);
        // qFuzzyCompare() measures the difference relative to the values, which is useless next to
        // 0, so both sides are shifted by 1.
        QVERIFY(qFuzzyCompare(1 + f.model.progress(), 1 + progress));
        // 0.0 and -0.0 compare equal, so this can't tell an empty break from an empty focus; the
        // sign needs its own check.
        QCOMPARE(f.model.revolution(), revolution);
        // −0 for an empty break: not below zero, yet a break.
        QCOMPARE(std::signbit(f.model.revolution()), negativeZero || revolution < 0);
        QCOMPARE(f.model.rotateTo(), rotateTo);
    }

    // A positive step lengthens focus and shortens a break. Landing exactly on zero keeps the
    // kind. A step that would pass zero switches it, and the new duration is the old one plus the
    // size of the step: focus 120 with -300 becomes a break of 420, not 180.
    void crossingRule_data()
    {
        QTest::addColumn<BaseType>("kind");
        QTest::addColumn<qint64>("before");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<BaseType>("kindAfter");
        QTest::addColumn<qint64>("after");
        const auto focus = BaseType::session;
        const auto rest = BaseType::rest;
        QTest::newRow("focus 1500 +300") << focus << qint64(1500) << qint64(300) << focus << qint64(1800);
        QTest::newRow("focus 300 -300") << focus << qint64(300) << qint64(-300) << focus << qint64(0);
        QTest::newRow("focus 0 -300") << focus << qint64(0) << qint64(-300) << rest << qint64(300);
        QTest::newRow("focus 120 -300") << focus << qint64(120) << qint64(-300) << rest << qint64(420);
        QTest::newRow("break 600 -300") << rest << qint64(600) << qint64(-300) << rest << qint64(900);
        QTest::newRow("break 300 +300") << rest << qint64(300) << qint64(300) << rest << qint64(0);
        QTest::newRow("break 0 +300") << rest << qint64(0) << qint64(300) << focus << qint64(300);
        QTest::newRow("break 120 +300") << rest << qint64(120) << qint64(300) << focus << qint64(420);
    }

    void crossingRule()
    {
        QFETCH(BaseType, kind);
        QFETCH(qint64, before);
        QFETCH(qint64, step);
        QFETCH(BaseType, kindAfter);
        QFETCH(qint64, after);
        Fixture f;
        f.model.updateTotalSecond(before, kind);
        f.model.incrementBySecond(step);
        QVERIFY(f.model.type() == kindAfter);
        QCOMPARE(f.model.totalSecond(), after);
    }

    // The upper bound belongs to the quadrant: 0.25 is still "Q1" and 0.2501 is "Q2". Outside 0 to
    // 1 the result is a text, not a failure.
    void quadrantLabels_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("label");
        QTest::newRow("0") << 0.0 << "Q1";
        QTest::newRow("0.25") << 0.25 << "Q1";
        QTest::newRow("0.2501") << 0.2501 << "Q2";
        QTest::newRow("0.5") << 0.5 << "Q2";
        QTest::newRow("0.75") << 0.75 << "Q3";
        QTest::newRow("1") << 1.0 << "Q4";
        QTest::newRow("-0.1") << -0.1 << "Invalid input";
        QTest::newRow("1.5") << 1.5 << "Invalid input";
    }

    void quadrantLabels()
    {
        QFETCH(double, progress);
        QFETCH(QString, label);
        QCOMPARE(IdleViewModel::getQuadrantLabel(progress), label);
    }

    // The duration first, then the dial, then the kind.
    void updatePublishesInOrder()
    {
        Fixture f;
        QStringList order;
        connect(&f.model, &IdleViewModel::totalSecondChanged, [&] { order << "totalSecond"; });
        connect(&f.model, &IdleViewModel::progressChanged, [&] { order << "progress"; });
        connect(&f.model, &IdleViewModel::revolutionChanged, [&] { order << "revolution"; });
        connect(&f.model, &IdleViewModel::rotateToChanged, [&] { order << "rotateTo"; });
        connect(&f.model, &IdleViewModel::typeChanged, [&] { order << "type"; });
        // Each of the five values differs from the fresh model's: 900 for 1500, 0.75 for 0, -1 for
        // 0, "Q3" for "XX" and a break for focus. So each signal has a change to report.
        f.model.updateTotalSecond(900, BaseType::rest);
        QCOMPARE(order, (QStringList{"totalSecond", "progress", "revolution", "rotateTo", "type"}));
    }

    // During a drag at most one value per 200 ms reaches the duration: the latest of its interval.
    void dragValuesAreThrottled()
    {
        Fixture f;
        QSignalSpy spy(&f.model, &IdleViewModel::totalSecondChanged);
        f.model.setIsDragging(true);
        // The first value opens the interval but is not sent on at once. 660 at 50 ms and 720 at
        // 150 ms replace it, and at 200 ms only 720 arrives.
        f.model.sendDrag(600);
        f.advance(50);
        f.model.sendDrag(660);
        f.advance(100);
        f.model.sendDrag(720);
        QCOMPARE(spy.count(), 0);
        f.advance(50);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(f.model.totalSecond(), 720);

        // Opens a second interval at 200 ms, so 780 is due at 400 ms: still missing at 399, there
        // one millisecond later.
        f.model.sendDrag(780);
        f.advance(199);
        QCOMPARE(spy.count(), 1);
        f.advance(1);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(f.model.totalSecond(), 780);
        // Nothing more is sent, nothing more arrives.
        f.advance(1000);
        QCOMPARE(spy.count(), 2);
    }

    // Values sent while no drag is on, or still held when the drag ends, never reach the duration.
    void valuesOutsideADragAreDropped()
    {
        Fixture f;
        QSignalSpy spy(&f.model, &IdleViewModel::totalSecondChanged);
        f.model.sendDrag(600);
        // A whole interval passes, so 600 would have arrived by now had it been held for later.
        f.advance(200);
        f.model.setIsDragging(true);
        f.model.sendDrag(900);
        f.advance(100);
        // Ends the drag halfway through the interval that 900 opened. The next 100 ms complete it,
        // and the held value must not come through.
        f.model.setIsDragging(false);
        f.advance(100);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(f.model.totalSecond(), 1500);
    }
};

QTEST_GUILESS_MAIN(TestIdleViewModel)
#include "test_idleviewmodel.moc"
