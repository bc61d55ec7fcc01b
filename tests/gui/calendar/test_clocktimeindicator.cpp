#include "CalendarBlocks.h"

#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "app/model/date/LocalTimeOfDay.h"
#include "gui/calendar/ClockTimeIndicator.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "viewtest/ViewTest.h"

#include <QSignalSpy>
#include <QTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

QDateTime today(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2025, 3, 10), QTime(hour, minute, second));
}

} // namespace

class TestClockTimeIndicator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placedAtTheMinute_data();
    void placedAtTheMinute();
    void seededUntilShown();
    void everyFifteenSecondsWhileShown();
    void paintsTheRedLine();
};

// The line lies (hour + minute / 60) hour heights down, below the room left above the grid; seconds do not
// move it. The time's text rises above the line, and hangs below it where too little room is left above.
void TestClockTimeIndicator::placedAtTheMinute_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<double>("calendarHeight");
    QTest::addColumn<double>("topOffset");
    QTest::addColumn<double>("roomAbove");
    QTest::addColumn<bool>("textAbove");
    QTest::newRow("midnight") << today(0, 0) << 60.0 << 0.0 << 0.0 << false;
    QTest::newRow("midnight, with room above") << today(0, 0) << 60.0 << 0.0 << 22.0 << true;
    QTest::newRow("00:10") << today(0, 10) << 60.0 << 10.0 << 0.0 << false;
    QTest::newRow("00:20") << today(0, 20) << 60.0 << 20.0 << 0.0 << true;
    QTest::newRow("09:30 at 60") << today(9, 30) << 60.0 << 570.0 << 0.0 << true;
    QTest::newRow("09:30 at 90") << today(9, 30) << 90.0 << 855.0 << 22.0 << true;
    QTest::newRow("09:30:59 at 90") << today(9, 30, 59) << 90.0 << 855.0 << 0.0 << true;
    QTest::newRow("23:59") << today(23, 59) << 60.0 << 23 * 60.0 + 59 << 22.0 << true;
    // The clock's reading on the day the clocks go forward: 03:15 follows 01:59.
    QTest::newRow("after the clocks went forward")
        << QDateTime(QDate(2025, 3, 30), QTime(3, 15)) << 60.0 << 195.0 << 0.0 << true;
}

void TestClockTimeIndicator::placedAtTheMinute()
{
    QFETCH(QDateTime, now);
    QFETCH(double, calendarHeight);
    QFETCH(double, topOffset);
    QFETCH(double, roomAbove);
    QFETCH(bool, textAbove);
    ManualClock clock(now);
    ManualScheduler scheduler(clock);
    ClockTimeIndicator indicator(clock, scheduler, calendarHeight);
    indicator.setRoomAbove(roomAbove);
    indicator.resize(300, int(roomAbove + 25 * calendarHeight));
    indicator.updateHeight();
    QCOMPARE(indicator.topOffset(), topOffset);
    QCOMPARE(indicator.text(), localizedStringTimeOfDay(now.time()));
    const double y = roomAbove + topOffset;
    QCOMPARE(indicator.lineRect(300), QRectF(0, y, 300, 1));
    QCOMPARE(indicator.dotRect(), QRectF(0, y - 3, 7, 7));
    const QRectF text = indicator.textRect();
    QCOMPARE(text.left(), 6.0);
    if (textAbove)
        QVERIFY(text.bottom() < y);
    else
        QVERIFY(text.top() > y + 1);
    QVERIFY(QRectF(indicator.rect()).contains(text));
}

// What the initialiser seeds holds until the indicator is shown and reads the clock.
void TestClockTimeIndicator::seededUntilShown()
{
    ManualClock clock(today(14, 35));
    ManualScheduler scheduler(clock);
    ClockTimeIndicator indicator(clock, scheduler, 60, 12, QStringLiteral("seed"));
    QCOMPARE(indicator.topOffset(), 12.0);
    QCOMPARE(indicator.text(), QStringLiteral("seed"));
    QCOMPARE(indicator.calendarHeight(), 60.0);
    indicator.resize(300, 1500);
    indicator.show();
    QCOMPARE(indicator.topOffset(), 14 * 60.0 + 35);
}

// Placed when shown, then on every quarter minute of the clock while shown (the other calendar views
// refresh then too); hidden or gone, nothing more runs.
void TestClockTimeIndicator::everyFifteenSecondsWhileShown()
{
    ManualClock clock(today(9, 0, 50));
    ManualScheduler scheduler(clock);
    auto indicator = std::make_unique<ClockTimeIndicator>(clock, scheduler, 60);
    indicator->resize(300, 1500);
    QSignalSpy updates(indicator.get(), &ClockTimeIndicator::updated);
    scheduler.advance(60s);
    QCOMPARE(updates.count(), 0);

    // Shown at 09:01:50: the next quarter minute is ten seconds away.
    indicator->show();
    QCOMPARE(updates.count(), 1);
    scheduler.advance(9s);
    QCOMPARE(updates.count(), 1);
    QCOMPARE(indicator->topOffset(), 9 * 60.0 + 1);
    scheduler.advance(1s);
    QCOMPARE(updates.count(), 2);
    QCOMPARE(indicator->topOffset(), 9 * 60.0 + 2);
    scheduler.advance(45s);
    QCOMPARE(updates.count(), 5);

    indicator->hide();
    scheduler.advance(60s);
    QCOMPARE(updates.count(), 5);
    indicator->show();
    QCOMPARE(updates.count(), 6);
    indicator.reset();
    QCOMPARE(scheduler.pendingCount(), 0);
    scheduler.advance(60s);
}

// The line, the dot and the time in the bright red, nothing elsewhere.
void TestClockTimeIndicator::paintsTheRedLine()
{
    ManualClock clock(today(9, 30));
    ManualScheduler scheduler(clock);
    PlainHost host(QSize(300, 700), Qt::white);
    auto* indicator = new ClockTimeIndicator(clock, scheduler, 60, 0, {}, &host);
    indicator->setGeometry(host.rect());
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    PainterWarnings warnings;
    const QImage image = grabView(host, ui::Appearance::light);
    QCOMPARE(warnings.take(), QStringList());
    const QColor red = DSBrightRed().light;
    QCOMPARE(checkPixels(image, {{"line", QPoint(200, 570), red},
                                 {"dot", QPoint(3, 572), red},
                                 {"above the line", QPoint(200, 566), Qt::white},
                                 {"below the line", QPoint(200, 574), Qt::white}}),
             QString());
    QVERIFY(findColor(image, indicator->textRect().toAlignedRect(), red, 40));
    saveScreenshot(host, QStringLiteral("now-line"));
}

KAIRU_CALENDAR_VIEW_TEST_MAIN(TestClockTimeIndicator)
#include "test_clocktimeindicator.moc"
