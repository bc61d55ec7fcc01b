/*
 * Checks the strip that shows a whole day in small: bars for blocks, a line for the present time
 * and a box for the part of the calendar in view. Most tests call calendarMinimapGeometry as a
 * plain function on a strip 240 points wide, so an hour is 10 points and the expected rectangles
 * can be worked out by hand. The last two build the view itself, to see that it takes scroll
 * offset, zoom and time from the objects it was given and that painting matches the geometry.
 */
#include "CalendarBlocks.h"
#include "app/calendar/CalendarStateFixture.h"

#include "app/calendar/ScrollOffsetCalendarViewModel.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/calendar/CalendarMinimapView.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QMouseEvent>
#include <QTest>

using namespace kairu;
using namespace kairu::test;
using G = CalendarMinimapGeometry;

namespace {

const QDate shown(2025, 3, 10);

QDateTime on(QDate date, int hour, int minute = 0)
{
    return QDateTime(date, QTime(hour, minute));
}

} // namespace

class TestCalendarMinimapView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this before every test function and data row, so a zoom or clock change made by
    // one does not carry over to the next.
    void init()
    {
        m_f = std::make_unique<CalendarStateFixture>();
        m_f->make();
    }
    // Runs once the test function has returned, when the views on its stack, which refer to the
    // fixture's manager and clock, are already gone.
    void cleanup() { m_f.reset(); }
    void barsAtTheirTimes_data();
    void barsAtTheirTimes();
    void groupShareTheHeight();
    void eventsOnlyWhenShown();
    void nowLineOnTodayOnly_data();
    void nowLineOnTodayOnly();
    void windowFollowsTheScroll_data();
    void windowFollowsTheScroll();
    void redrawnOnScrollAndZoom();
    void paintedAndCut();

private:
    // Builds one group from start and end pairs, in the order given. It neither sorts nor looks
    // for overlaps: callers put blocks in one group when they are to share the strip's height.
    GroupedCalendarItemModel group(const QList<std::pair<QDateTime, QDateTime>>& ranges,
                                   const QString& kind = QStringLiteral("focus"))
    {
        GroupedCalendarItemModel grouped;
        for (const auto& [start, end] : ranges) {
            BlockRecipe recipe;
            recipe.kind = kind;
            NewCalendarItemModel item = makeBlock(recipe, m_categories);
            item.startDate = start;
            item.endDate = end;
            grouped.id += item.id;
            grouped.items << item;
        }
        return grouped;
    }

    CalendarCategories m_categories;
    std::unique_ptr<CalendarStateFixture> m_f;
};

// An hour is a 24th of the strip: a bar starts at its block's start and is as long as the block.
void TestCalendarMinimapView::barsAtTheirTimes_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QRectF>("bar");
    QTest::newRow("09:30 to 10:15") << on(shown, 9, 30) << on(shown, 10, 15) << QRectF(95, 0, 7.5, 8);
    // Ends at 250 on a strip of 240: the geometry keeps the full length, and the cut is left to
    // painting.
    QTest::newRow("past the end") << on(shown, 23) << on(shown.addDays(1), 1) << QRectF(230, 0, 20, 8);
    QTest::newRow("no length") << on(shown, 12) << on(shown, 12) << QRectF(120, 0, 0, 8);
    // An end one hour before the start would give a width of -10; it has to stop at 0 instead.
    QTest::newRow("inverted") << on(shown, 12) << on(shown, 11) << QRectF(120, 0, 0, 8);
}

void TestCalendarMinimapView::barsAtTheirTimes()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QRectF, bar);
    CalendarMinimapModel model;
    model.groupedSessionCalendarModels = {group({{start, end}})};
    // Arguments after the model: strip width, scroll offset, height of the whole calendar, present
    // time.
    const G g = calendarMinimapGeometry(model, 240, 0, 1440, on(shown, 12));
    QCOMPARE(g.bars.size(), 1);
    QCOMPARE(g.bars.at(0).rect, bar);
    QCOMPARE(g.bars.at(0).color, model.groupedSessionCalendarModels.at(0).items.at(0).background());
}

// Three overlapping blocks: three bars from top to bottom, 1 apart, sharing the 8 points; each at its own
// start, however long the others are.
void TestCalendarMinimapView::groupShareTheHeight()
{
    CalendarMinimapModel model;
    model.groupedSessionCalendarModels = {group({{on(shown, 9), on(shown, 11)},
                                                 {on(shown, 9, 30), on(shown, 10)},
                                                 {on(shown, 10), on(shown, 12)}}),
                                          group({{on(shown, 14), on(shown, 15)}})};
    const G g = calendarMinimapGeometry(model, 240, 0, 1440, on(shown, 12));
    QCOMPARE(g.bars.size(), 4);
    // Two gaps of 1 leave 6 of the 8 points, 2 for each of the three bars, with tops at 0, 3 and
    // 6.
    QCOMPARE(g.bars.at(0).rect, QRectF(90, 0, 20, 2));
    QCOMPARE(g.bars.at(1).rect, QRectF(95, 3, 5, 2));
    QCOMPARE(g.bars.at(2).rect, QRectF(100, 6, 20, 2));
    QCOMPARE(g.bars.at(3).rect, QRectF(140, 0, 10, 8));
}

// Events are drawn only while the user's calendar is shown, and always under the sessions.
void TestCalendarMinimapView::eventsOnlyWhenShown()
{
    CalendarMinimapModel model;
    model.groupedSessionCalendarModels = {group({{on(shown, 9), on(shown, 10)}})};
    // Both blocks start at 9, so their lengths, 20 and 10 points, are what tells the bars apart
    // below.
    model.groupedUserCalendarModels = {group({{on(shown, 9), on(shown, 11)}}, QStringLiteral("event"))};
    model.renderUserCalendar = false;
    QCOMPARE(calendarMinimapGeometry(model, 240, 0, 1440, on(shown, 12)).bars.size(), 1);
    model.renderUserCalendar = true;
    const G g = calendarMinimapGeometry(model, 240, 0, 1440, on(shown, 12));
    QCOMPARE(g.bars.size(), 2);
    QCOMPARE(g.bars.at(0).rect.width(), 20.0); // the event first, so the session lies over it
    QCOMPARE(g.bars.at(1).rect.width(), 10.0);
}

void TestCalendarMinimapView::nowLineOnTodayOnly_data()
{
    QTest::addColumn<bool>("isToday");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<qreal>("x");
    QTest::newRow("noon today") << true << on(shown, 12) << qreal(120);
    QTest::newRow("midnight today") << true << on(shown, 0) << qreal(0);
    QTest::newRow("another day") << false << on(shown, 12) << qreal(-1);
}

void TestCalendarMinimapView::nowLineOnTodayOnly()
{
    QFETCH(bool, isToday);
    QFETCH(QDateTime, now);
    QFETCH(qreal, x);
    CalendarMinimapModel model;
    model.isToday = isToday;
    const G g = calendarMinimapGeometry(model, 240, 0, 1440, now);
    QCOMPARE(g.nowLine.has_value(), isToday);
    if (isToday)
        QCOMPARE(*g.nowLine, QRectF(x, 0, 2, 8));
}

// The box starts at the fraction of the day scrolled past and is as wide as the fraction in view; any offset
// is taken as reported.
void TestCalendarMinimapView::windowFollowsTheScroll_data()
{
    QTest::addColumn<double>("scrollOffset");
    QTest::addColumn<double>("totalHeight");
    QTest::addColumn<double>("totalCalendarHeight");
    QTest::addColumn<QRectF>("window");
    QTest::newRow("at the top") << 0.0 << 360.0 << 1440.0 << QRectF(0, 0, 60, 8);
    // Scrolling down makes the offset negative: 240 × 120 / 1440 = 20 from the left, and 240 × 360
    // / 1440 = 60 wide.
    QTest::newRow("scrolled 120") << -120.0 << 360.0 << 1440.0 << QRectF(20, 0, 60, 8);
    QTest::newRow("taller than the day") << 0.0 << 2000.0 << 1440.0 << QRectF(0, 0, 2000.0 / 6, 8);
    // The calendar is three times taller, so 1080 scrolled gives 240 × 1080 / 4320 = 60, and the
    // same visible height covers just 20.
    QTest::newRow("zoomed in") << -1080.0 << 360.0 << 4320.0 << QRectF(60, 0, 20, 8);
    QTest::newRow("pulled past the top") << 40.0 << 360.0 << 1440.0 << QRectF(-40.0 / 6, 0, 60, 8);
}

void TestCalendarMinimapView::windowFollowsTheScroll()
{
    QFETCH(double, scrollOffset);
    QFETCH(double, totalHeight);
    QFETCH(double, totalCalendarHeight);
    QFETCH(QRectF, window);
    CalendarMinimapModel model;
    model.totalHeight = totalHeight;
    const G g = calendarMinimapGeometry(model, 240, scrollOffset, totalCalendarHeight, on(shown, 12));
    QCOMPARE(g.window, window);
    if (totalHeight >= totalCalendarHeight)
        QVERIFY(g.window.contains(g.strip));
}

// The view reads the scroll model and the zoom when it paints, and repaints when either announces.
void TestCalendarMinimapView::redrawnOnScrollAndZoom()
{
    ScrollOffsetCalendarViewModel scroll;
    CalendarStateManager& manager = *m_f->manager;
    CalendarMinimapModel model;
    model.totalHeight = 360;
    CalendarMinimapView view(manager, model, scroll, m_f->appStateFixture.clock);
    view.resize(240, 8);
    QCOMPARE(view.minimapGeometry().window, QRectF(0, 0, 60, 8));
    scroll.setScrollOffset(-120);
    QCOMPARE(view.minimapGeometry().window, QRectF(20, 0, 60, 8));
    // 24 hours of 180 make 4320 points while the offset stays at -120, so the box now starts at
    // about 6.7 and is 20 wide.
    manager.onMagnifyChange(3); // 180 points an hour
    QCOMPARE(view.minimapGeometry().window, QRectF(240.0 * 120 / 4320, 0, 240.0 * 360 / 4320, 8));

    // Repaints are asked for on both announcements.
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    int paints = 0;
    struct Counter : QObject
    {
        int& count;
        explicit Counter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++count;
            return false;
        }
    } counter(paints);
    // Installed after exposure, so the first paint on showing the window is not taken for a
    // reaction to the scroll.
    view.installEventFilter(&counter);
    scroll.setScrollOffset(-200);
    // A repaint is carried out later from the event loop, so the check waits for it; at least one,
    // since requests may be merged.
    QTRY_VERIFY(paints >= 1);
    // Cleared so that the scroll's repaint cannot stand in for the zoom's.
    paints = 0;
    manager.onMagnifyComplete();
    QTRY_VERIFY(paints >= 1);
    view.removeEventFilter(&counter);
}

// Painted: the track, a bar, the window box; a bar running past the end is cut at the strip's edge, and a
// press passes through to what lies beneath.
void TestCalendarMinimapView::paintedAndCut()
{
    ScrollOffsetCalendarViewModel scroll;
    CalendarMinimapModel model;
    model.totalHeight = 360;
    model.isToday = true;
    model.groupedSessionCalendarModels = {group({{on(shown, 9, 30), on(shown, 10, 15)}}),
                                          group({{on(shown, 23), on(shown.addDays(1), 1)}})};
    // The line is placed by this clock and at noon covers 120 to 122 on the strip; the sample at
    // 121 lies within.
    m_f->appStateFixture.clock.set(on(shown, 12));
    PlainHost host(QSize(280, 30), Qt::white);
    auto* view = new CalendarMinimapView(*m_f->manager, model, scroll, m_f->appStateFixture.clock, &host);
    view->setGeometry(20, 10, 240, 8);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    PainterWarnings warnings;
    const QImage image = grabView(host, ui::Appearance::light);
    QCOMPARE(warnings.take(), QStringList());
    const QColor bar = model.groupedSessionCalendarModels.at(0).items.at(0).background().light;
    // The points are in the host's coordinates, so 20 is added to strip positions and 14 is the
    // strip's mid-height. 98 lies in the bar from 95 to 102.5; 243 would be covered by the late
    // bar, 230 to 250, if that were not cut; the window box, 0 to 60, is clear of them.
    QCOMPARE(checkPixels(image,
                         {{"bar", QPoint(20 + 98, 14), bar},
                          {"now line", QPoint(20 + 121, 14), QColor(255, 59, 48)},
                          {"past the strip", QPoint(20 + 243, 14), Qt::white},
                          {"above the strip", QPoint(20 + 98, 8), Qt::white}},
                         12),
             QString());
    saveScreenshot(host, QStringLiteral("minimap"));
    // The press lands on the strip, yet it is the host that must count it.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(100, 4));
    QCOMPARE(host.presses, 1);
}

KAIRU_CALENDAR_VIEW_TEST_MAIN(TestCalendarMinimapView)
#include "test_calendarminimapview.moc"
