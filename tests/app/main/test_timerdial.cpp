/*
 * Checks the arithmetic of a timer dial on which one turn is an hour. A pointer position becomes a
 * bearing, the bearing a quadrant, and a change of quadrant tells dragChanged whether the hand has
 * passed 12 o'clock and a turn must be added or taken away. Whole turns plus the fraction of the
 * current one give the time; a sum below zero is a break. dragEnded then snaps the hand itself,
 * and the faces turn the same numbers into what is drawn.
 */
#include "app/main/TimerDial.h"

#include <QTest>
#include <cmath>

using namespace kairu;
using namespace kairu::dial;

Q_DECLARE_METATYPE(kairu::BaseType)

class TestTimerDial : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bearing_data();
    void bearing();
    void quadrant_data();
    void quadrant();
    void dragChange_data();
    void dragChange();
    void dragEnd_data();
    void dragEnd();
    void faces_data();
    void faces();
    void runningFace();
};

void TestTimerDial::bearing_data()
{
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<double>("expected");
    // A 208-point face: the centre is (104, 104), the pivot (94, 119).
    QTest::newRow("straight above the pivot") << QPointF(94, 19) << 0.0;
    // Bearings run clockwise from 12 o'clock, and y grows downwards. This point is 100 to the
    // right of the pivot at the same height, hence 90.
    QTest::newRow("right of the pivot") << QPointF(194, 119) << 90.0;
    QTest::newRow("below the pivot") << QPointF(94, 219) << 180.0;
    QTest::newRow("left of the pivot") << QPointF(-6, 119) << 270.0;
    QTest::newRow("up and right") << QPointF(194, 19) << 45.0;
    QTest::newRow("up and left") << QPointF(-6, 19) << 315.0;
    // Seen from the pivot, the face's own centre is not at 12 o'clock.
    QTest::newRow("the face's centre") << QPointF(104, 104) << std::atan2(10.0, 15.0) * 180 / M_PI;
    // An offset of 1e-13 over a height of 100 is about 6e-14 degrees, close to the smallest step a
    // double can take below 360. The tolerance accepts 360 as the expected value, but the range
    // check still demands a result below it.
    QTest::newRow("a hair left of 12 stays below 360") << QPointF(94 - 1e-13, 19) << 360.0;
}

void TestTimerDial::bearing()
{
    QFETCH(QPointF, pointer);
    QFETCH(double, expected);
    // Takes the face's centre, not the pivot; the function itself moves 10 left and 15 down from
    // (104, 104) to (94, 119).
    const double bearing = pointerBearing(pointer, QPointF(104, 104));
    QVERIFY(bearing >= 0 && bearing < 360);
    QVERIFY2(std::abs(bearing - expected) < 1e-9, qPrintable(QString::number(bearing)));
}

void TestTimerDial::quadrant_data()
{
    QTest::addColumn<double>("bearing");
    QTest::addColumn<QString>("expected");
    // The borders are uneven: 0 belongs to Q1, while 90 and 180 both belong to Q2 and 270 to Q3. A
    // drag counts turns by comparing these names, so moving a border moves the point where that
    // comparison changes.
    QTest::newRow("0") << 0.0 << "Q1";
    QTest::newRow("89.9") << 89.9 << "Q1";
    QTest::newRow("90") << 90.0 << "Q2";
    QTest::newRow("180") << 180.0 << "Q2";
    QTest::newRow("180.1") << 180.1 << "Q3";
    QTest::newRow("270") << 270.0 << "Q3";
    QTest::newRow("270.1") << 270.1 << "Q4";
}

void TestTimerDial::quadrant()
{
    QFETCH(double, bearing);
    QFETCH(QString, expected);
    QCOMPARE(quadrantOf(bearing), expected);
}

void TestTimerDial::dragChange_data()
{
    QTest::addColumn<double>("revolution");
    QTest::addColumn<QString>("rotateTo");
    QTest::addColumn<double>("bearing");
    QTest::addColumn<int>("snap");
    QTest::addColumn<double>("expectedRevolution");
    QTest::addColumn<QString>("expectedRotateTo");
    QTest::addColumn<qint64>("expectedSeconds");
    QTest::addColumn<BaseType>("expectedType");
    // 90 degrees is a quarter of 60 minutes: 15 minutes, already a multiple of 5, so 900 seconds.
    QTest::newRow("quarter turn, 5-minute snap")
        << 0.0 << "Q1" << 90.0 << 5 << 0.0 << "Q2" << qint64(900) << BaseType::session;
    // Q4 to Q1 adds a turn. One degree past it makes 60.17 minutes, which rounds to 60, or 3600
    // seconds.
    QTest::newRow("clockwise past 12 counts a turn")
        << 0.0 << "Q4" << 1.0 << 1 << 1.0 << "Q1" << qint64(3600) << BaseType::session;
    // Q1 to Q4 takes a turn: -1 + 330/360 is -1/12 of an hour, a break of 5 minutes. The seconds
    // are reported without the sign; the type carries it.
    QTest::newRow("counter-clockwise past 12 takes one")
        << 0.0 << "Q1" << 330.0 << 5 << -1.0 << "Q4" << qint64(300) << BaseType::rest;
    // -1 + 350/360 leaves a break of 1.67 minutes, which snaps to 0. The type stays rest because
    // it comes from the unrounded value.
    QTest::newRow("a break that rounds to a whole turn")
        << -1.0 << "Q4" << 350.0 << 5 << -1.0 << "Q4" << qint64(0) << BaseType::rest;
    // 45.04 / 360 * 3600 is 450.4, rounded to whole seconds.
    QTest::newRow("snap 0 gives seconds")
        << 0.0 << "Q1" << 45.04 << 0 << 0.0 << "Q1" << qint64(450) << BaseType::session;
    QTest::newRow("a negative snap gives seconds")
        << 0.0 << "Q1" << 45.04 << -5 << 0.0 << "Q1" << qint64(450) << BaseType::session;
    // 15 degrees is 2.5 minutes, exactly half a step of 5, and goes up to 5 minutes.
    QTest::newRow("halves away from zero")
        << 0.0 << "Q1" << 15.0 << 5 << 0.0 << "Q1" << qint64(300) << BaseType::session;
    // Turns change only between Q4 and Q1. A jump that skips Q1 leaves the revolution at 0, and
    // 100 degrees gives 16.67 minutes, rounded to 17.
    QTest::newRow("Q4 to Q2 in one move counts nothing")
        << 0.0 << "Q4" << 100.0 << 1 << 0.0 << "Q2" << qint64(1020) << BaseType::session;
    QTest::newRow("second turn of a focus")
        << 1.0 << "Q2" << 180.0 << 1 << 1.0 << "Q2" << qint64(5400) << BaseType::session;
    // The added turn brings -1 back to 0, so 5 degrees is 0.83 minutes of focus, rounded to one
    // minute.
    QTest::newRow("break crossing back to focus")
        << -1.0 << "Q4" << 5.0 << 1 << 0.0 << "Q1" << qint64(60) << BaseType::session;
    // "XX" is no quadrant, so the first move into Q4 is not taken for a step back over 12.
    QTest::newRow("before the first update")
        << 0.0 << "XX" << 359.0 << 1 << 0.0 << "Q4" << qint64(3600) << BaseType::session;
}

void TestTimerDial::dragChange()
{
    QFETCH(double, revolution);
    QFETCH(QString, rotateTo);
    QFETCH(double, bearing);
    QFETCH(int, snap);
    const DragChange change = dragChanged({revolution, 0.5, rotateTo}, bearing, snap);
    QTEST(change.state.revolution, "expectedRevolution");
    QTEST(change.state.rotateTo, "expectedRotateTo");
    // While dragging, the hand follows the pointer exactly; only the seconds snap. The 0.5 passed
    // in must be overwritten.
    QCOMPARE(change.state.progress, bearing / 360);
    QTEST(change.seconds, "expectedSeconds");
    QTEST(change.type, "expectedType");
}

void TestTimerDial::dragEnd_data()
{
    QTest::addColumn<double>("revolution");
    QTest::addColumn<double>("progress");
    QTest::addColumn<int>("snap");
    QTest::addColumn<double>("expectedProgress");
    QTest::addColumn<qint64>("expectedSeconds");
    QTest::addColumn<BaseType>("expectedType");
    // 59.83 minutes snaps to 60. Progress becomes 1, not 0, since the revolution is not raised to
    // make up for it.
    QTest::newRow("359 degrees snaps to a full turn")
        << 0.0 << 359.0 / 360 << 5 << 1.0 << qint64(3600) << BaseType::session;
    // 0.26 of a turn is 15.6 minutes and snaps to 15, so progress is 0.25. With the full turn that
    // makes 75 minutes, or 4500 seconds.
    QTest::newRow("second turn") << 1.0 << 0.26 << 5 << 0.25 << qint64(4500) << BaseType::session;
    // Unlike dragChanged, the sign is kept: -1 + 0.75 is a quarter of an hour below zero, so -900.
    QTest::newRow("a break reports negative seconds")
        << -1.0 << 0.75 << 5 << 0.75 << qint64(-900) << BaseType::rest;
    // 444.24 seconds becomes 444, and progress is recomputed from the rounded value.
    QTest::newRow("snap 0 keeps whole seconds")
        << 0.0 << 0.1234 << 0 << 444.0 / 3600 << qint64(444) << BaseType::session;
    // -0.0 is not less than zero, so the type has to come from a comparison and not from the sign
    // bit.
    QTest::newRow("minus zero is a focus") << -0.0 << 0.0 << 5 << 0.0 << qint64(0) << BaseType::session;
}

void TestTimerDial::dragEnd()
{
    QFETCH(double, revolution);
    QFETCH(double, progress);
    QFETCH(int, snap);
    QFETCH(double, expectedProgress);
    // The quadrant is fixed for all rows, even where progress lies elsewhere, as 0.75 does. The
    // results depend on the other two values.
    const DragEnd end = dragEnded({revolution, progress, QStringLiteral("Q2")}, snap);
    QVERIFY(std::abs(end.progress - expectedProgress) < 1e-12);
    QTEST(end.seconds, "expectedSeconds");
    QTEST(end.type, "expectedType");
}

void TestTimerDial::faces_data()
{
    QTest::addColumn<double>("revolution");
    QTest::addColumn<double>("progress");
    QTest::addColumn<double>("hand");
    QTest::addColumn<double>("pie");
    QTest::addColumn<BaseType>("type");
    QTest::newRow("15 minutes of focus") << 0.0 << 0.25 << 0.25 << 0.25 << BaseType::session;
    // The hand points at 0.75, but the pie covers what lies between it and 12 o'clock: 1 - 0.75 =
    // 0.25.
    QTest::newRow("15 minutes of break") << -1.0 << 0.75 << 0.75 << 0.25 << BaseType::rest;
    QTest::newRow("90 minutes of focus") << 1.0 << 0.5 << 1.5 << 1.5 << BaseType::session;
    QTest::newRow("90 minutes of break") << -2.0 << 0.5 << 1.5 << 1.5 << BaseType::rest;
    // The hand is back at 12 while the pie is full, so the pie cannot be derived from the hand's
    // position alone.
    QTest::newRow("a full hour of break") << -1.0 << 0.0 << 0.0 << 1.0 << BaseType::rest;
}

void TestTimerDial::faces()
{
    QFETCH(double, revolution);
    QFETCH(double, progress);
    const DialFace face = idleFace(revolution, progress);
    QTEST(face.progress, "hand");
    QTEST(face.pieProgress(), "pie");
    QTEST(face.type, "type");
}

void TestTimerDial::runningFace()
{
    // The dial:: prefix is needed because the test function of the same name hides the one under
    // test. 600 of 3600 seconds is a sixth of a turn, 60 degrees.
    const DialFace tenMinutes = dial::runningFace(600);
    QCOMPARE(tenMinutes.progress * 360, 60.0);
    QVERIFY(!tenMinutes.baseProgress);
    QCOMPARE(tenMinutes.type, BaseType::session);
    // 90 minutes stays 1.5 and is not wrapped to half a turn.
    QCOMPARE(dial::runningFace(5400).pieProgress(), 1.5);
}

QTEST_GUILESS_MAIN(TestTimerDial)
#include "test_timerdial.moc"
