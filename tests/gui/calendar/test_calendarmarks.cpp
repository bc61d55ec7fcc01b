#include "gui/calendar/CalendarMarks.h"

#include <QTest>

using namespace kairu;

class TestCalendarMarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void path_data();
    void path();
};

// 25 hour lines from 42 in to the width cut to a whole number, and 25 ticks of 14 at the integer half hour
// below each, the last one half an hour below the midnight that ends the day.
void TestCalendarMarks::path_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<qreal>("maxWidth");
    QTest::addColumn<qreal>("right");
    QTest::addColumn<int>("half");
    QTest::newRow("45 points, 300.7 wide") << 45 << qreal(300.7) << qreal(300) << 22;
    QTest::newRow("60 points") << 60 << qreal(480) << qreal(480) << 30;
    QTest::newRow("zoomed out to 30") << 30 << qreal(480.99) << qreal(480) << 15;
    QTest::newRow("zoomed in to 180") << 180 << qreal(480) << qreal(480) << 90;
}

void TestCalendarMarks::path()
{
    QFETCH(int, height);
    QFETCH(qreal, maxWidth);
    QFETCH(qreal, right);
    QFETCH(int, half);
    const QPainterPath path = CalendarMarks(height, maxWidth).path();
    QCOMPARE(path.elementCount(), 25 * 4);
    for (int i = 0; i < 25; ++i) {
        const QPainterPath::Element from = path.elementAt(4 * i);
        const QPainterPath::Element to = path.elementAt(4 * i + 1);
        const QPainterPath::Element tickFrom = path.elementAt(4 * i + 2);
        const QPainterPath::Element tickTo = path.elementAt(4 * i + 3);
        QVERIFY(from.isMoveTo() && to.isLineTo() && tickFrom.isMoveTo() && tickTo.isLineTo());
        const qreal y = i * height;
        QCOMPARE(QPointF(from), QPointF(42, y));
        QCOMPARE(QPointF(to), QPointF(right, y));
        QCOMPARE(QPointF(tickFrom), QPointF(0, y + half));
        QCOMPARE(QPointF(tickTo), QPointF(14, y + half));
    }
    QCOMPARE(path.boundingRect().bottom(), 24.0 * height + half);
}

QTEST_APPLESS_MAIN(TestCalendarMarks)
#include "test_calendarmarks.moc"
