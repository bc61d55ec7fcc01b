#include "CalendarBlocks.h"
#include "app/calendar/CalendarStateFixture.h"
#include "app/calendar/FakeFolderChooser.h"

#include "app/calendar/NewCalendarViewContainerViewModel.h"
#include "app/calendar/ScrollOffsetCalendarViewModel.h"
#include "app/calendar/StoreCalendarManager.h"
#include "app/design/Palette.h"
#include "app/design/types/ToastManagable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/model/Localization.h"
#include "gui/calendar/CalendarMinimapView.h"
#include "gui/calendar/ClockTimeIndicator.h"
#include "gui/calendar/NewCalendarContentView.h"
#include "gui/calendar/NewCalendarGridGeometry.h"
#include "gui/calendar/NewCalendarView.h"
#include "gui/calendar/NewCalendarViewContainer.h"
#include "gui/design/ScrollViewOffset.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QScrollBar>
#include <QTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;
using ui::Appearance;

namespace {

const QDate day(2025, 3, 10);

QDateTime on(QDate date, int hour, int minute = 0)
{
    return QDateTime(date, QTime(hour, minute));
}

} // namespace

class TestNewCalendarView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void gridFollowsTheZoom_data();
    void gridFollowsTheZoom();
    void keptGridIsDrawnAnew();
    void scrollsToTheHourThatMatters_data();
    void scrollsToTheHourThatMatters();
    void timeLineOnTodayOnly();
    void timeLabelInSightAndAlone_data();
    void timeLabelInSightAndAlone();
    void states_data();
    void states();
    void fadesAtBothEdges();
    void containerModelsAndTheSetting();
    void busyAndOddDaysDraw();
    void screenshots();

private:
    NewCalendarView::Services services()
    {
        return {*m_f->appStateFixture.appState,
                *m_f->manager,
                *m_calendars,
                *m_f->projects,
                m_instr,
                m_scroll,
                m_f->appStateFixture.clock,
                m_f->appStateFixture.scheduler};
    }
    // The calendar of the day of `date` in a window 500 by 600, shown, its scroll done.
    NewCalendarView& show(const QDateTime& date, bool renderUserCalendar = true);
    QScrollBar& bar() { return *m_view->scrollView()->verticalScrollBar(); }

    std::unique_ptr<CalendarStateFixture> m_f;
    std::shared_ptr<FakeFolderChooser> m_chooser = std::make_shared<FakeFolderChooser>();
    RecordingToastManager m_toasts;
    std::unique_ptr<StoreCalendarManager> m_calendars;
    NullInstrumentation m_instr;
    ScrollOffsetCalendarViewModel m_scroll;
    std::unique_ptr<NewCalendarView> m_view;
};

void TestNewCalendarView::init()
{
    m_f = std::make_unique<CalendarStateFixture>();
    m_f->make();
    // The real gateway, no calendar folder chosen: no events.
    m_calendars = std::make_unique<StoreCalendarManager>(
        *m_f->appStateFixture.appState, m_f->defaults, m_f->appStateFixture.clock,
        m_f->appStateFixture.scheduler, m_chooser, m_f->undo, m_toasts);
    m_f->appStateFixture.clock.set(on(day, 14, 35));
}

void TestNewCalendarView::cleanup()
{
    m_view.reset();
    m_calendars.reset();
    m_f.reset();
}

NewCalendarView& TestNewCalendarView::show(const QDateTime& date, bool renderUserCalendar)
{
    auto model = std::make_unique<NewCalendarViewContainerViewModel>(
        NewCalendarViewContainerModel{date, true, ComponentPosition::GlobalPage},
        *m_f->appStateFixture.appState, *m_calendars, *m_f->manager, *m_f->projects, *m_f->context,
        m_f->appStateFixture.clock);
    m_view = std::make_unique<NewCalendarView>(std::move(model), services(), true, renderUserCalendar);
    m_view->resize(500, 600);
    m_view->show();
    [&] { QVERIFY(QTest::qWaitForWindowExposed(m_view.get())); }();
    m_f->appStateFixture.scheduler.advance(200ms);
    return *m_view;
}

// 25 rows of the hour height, labels with their middle on each row's top line, the blocks between the
// margins.
void TestNewCalendarView::gridFollowsTheZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("hourHeight");
    QTest::newRow("0.5") << 0.5 << 30.0;
    QTest::newRow("1") << 1.0 << 60.0;
    QTest::newRow("3") << 3.0 << 180.0;
}

void TestNewCalendarView::gridFollowsTheZoom()
{
    QFETCH(double, zoom);
    QFETCH(double, hourHeight);
    NewCalendarView& view = show(on(day.addDays(-1), 9));
    m_f->manager->onMagnifyChange(zoom);
    QCOMPARE(view.CALENDAR_HEIGHT(), hourHeight);
    const int width = view.content()->width();
    const NewCalendarGridGeometry g = newCalendarGridGeometry(width, hourHeight);
    QCOMPARE(g.grid, QRectF(0, 22, width, 25 * hourHeight));
    QCOMPARE(view.content()->heightForWidth(width), int(22 + 25 * hourHeight));
    QCOMPARE(g.labels.size(), 25);
    QCOMPARE(g.labels.at(24), QPointF(6, 22 + 24 * hourHeight - 5));
    QCOMPARE(g.blocksArea, QRectF(68, 22, width - 110, 25 * hourHeight));
    // The widgets follow at once.
    QTRY_COMPARE(view.content()->height(), int(22 + 25 * hourHeight));
    QCOMPARE(view.blocksArea()->geometry(), g.blocksArea.toAlignedRect());
}

// The grid's rows are kept as drawn: after a change of appearance, hour height or width the grid is the one a
// calendar made with them from the start draws.
void TestNewCalendarView::keptGridIsDrawnAnew()
{
    NewCalendarView& view = show(on(day.addDays(-1), 9));
    // The content's own paint alone, without the blocks and lines inside it, over a translucent colour.
    const auto gridOf = [](NewCalendarContentView& content) {
        QImage image(content.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(30, 120, 200, 160));
        content.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    const auto asAFreshOne = [&] {
        NewCalendarContentView fresh(*m_f->manager);
        ui::Theme::forceAppearance(&fresh, ui::Theme::appearanceOf(view.content()));
        fresh.resize(view.content()->size());
        return gridOf(*view.content()) == gridOf(fresh);
    };
    const QImage first = gridOf(*view.content());
    QVERIFY(asAFreshOne());

    ui::Theme::forceAppearance(&view, Appearance::dark);
    QVERIFY(gridOf(*view.content()) != first);
    QVERIFY2(asAFreshOne(), "dark");

    m_f->manager->onMagnifyChange(1.5);
    QTRY_COMPARE(view.content()->height(), 22 + 25 * 90);
    QVERIFY2(asAFreshOne(), "zoomed in");

    const int width = view.content()->width();
    view.resize(640, 600);
    QTRY_VERIFY(view.content()->width() > width);
    QVERIFY2(asAFreshOne(), "wider");
}

// 0.2 s after it comes on screen the calendar shows the row of now on today, else the row of the day's first
// session piece, else the top; at the end of the day it stops where the content ends.
void TestNewCalendarView::scrollsToTheHourThatMatters_data()
{
    QTest::addColumn<QDateTime>("shown");
    QTest::addColumn<QList<QDateTime>>("sessions"); // start, end pairs
    QTest::addColumn<int>("hour");
    const QDateTime other = on(day.addDays(-2), 12);
    QTest::newRow("today at 14:35") << on(day, 9) << QList<QDateTime>{} << 14;
    QTest::newRow("another day, first session at 09:40")
        << other
        << QList<QDateTime>{on(other.date(), 9, 40), on(other.date(), 10, 30), on(other.date(), 16),
                            on(other.date(), 17)}
        << 9;
    QTest::newRow("a piece from the day before")
        << other
        << QList<QDateTime>{on(other.date().addDays(-1), 22), on(other.date(), 1), on(other.date(), 9, 40),
                            on(other.date(), 10)}
        << 0;
    QTest::newRow("an empty day") << other << QList<QDateTime>{} << 0;
}

void TestNewCalendarView::scrollsToTheHourThatMatters()
{
    QFETCH(QDateTime, shown);
    QFETCH(QList<QDateTime>, sessions);
    QFETCH(int, hour);
    for (int i = 0; i + 1 < sessions.size(); i += 2)
        m_f->addSession(QStringLiteral("s%1").arg(i), sessions.at(i), sessions.at(i + 1));
    auto model = std::make_unique<NewCalendarViewContainerViewModel>(
        NewCalendarViewContainerModel{shown, true, ComponentPosition::GlobalPage},
        *m_f->appStateFixture.appState, *m_calendars, *m_f->manager, *m_f->projects, *m_f->context,
        m_f->appStateFixture.clock);
    m_view = std::make_unique<NewCalendarView>(std::move(model), services(), true, true);
    m_view->resize(500, 600);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QCOMPARE(m_view->autoScrollHour(), hour);
    m_f->appStateFixture.scheduler.advance(199ms);
    QCOMPARE(bar().value(), 0);
    m_f->appStateFixture.scheduler.advance(1ms);
    const int expected =
        22 + hour * 60 - int(NewCalendarView::autoScrollRoomAbove) + ScrollViewOffset::contentShift;
    QCOMPARE(bar().value(), std::max(0, expected));
    // The scroll model hears of it on a later turn.
    if (bar().value() != 0)
        QTRY_COMPARE(m_scroll.scrollOffset(), -double(bar().value()));
}

void TestNewCalendarView::timeLineOnTodayOnly()
{
    // Late today: the scroll stops at the end of the content.
    m_f->appStateFixture.clock.set(on(day, 23, 50));
    NewCalendarView& view = show(on(day, 8));
    QCOMPARE(view.autoScrollHour(), 23);
    QCOMPARE(bar().value(), bar().maximum());
    QVERIFY(bar().maximum() < 22 + 23 * 60 - 8);
    QPointer<ClockTimeIndicator> line = view.clockTimeIndicator();
    QVERIFY(line);
    QVERIFY(line->isVisible());
    QCOMPARE(line->topOffset(), 23 * 60.0 + 50);
    // From the top of what the scroll view shows (8 points into the content), so the time's text has the
    // space above the grid to rise into.
    QCOMPARE(line->geometry(), QRect(0, 8, view.content()->width(), 14 + 25 * 60));
    QCOMPARE(line->lineRect(100).top(), 14 + 23 * 60.0 + 50);
    // A zoom makes a new one at the new height.
    m_f->manager->onMagnifyChange(1.5);
    QVERIFY(!line);
    QVERIFY(view.clockTimeIndicator());
    QCOMPARE(view.clockTimeIndicator()->calendarHeight(), 90.0);
    QCOMPARE(view.clockTimeIndicator()->topOffset(), (23 + 50 / 60.0) * 90);

    m_view.reset();
    NewCalendarView& other = show(on(day.addDays(1), 8));
    QVERIFY(!other.clockTimeIndicator());
    QVERIFY(!other.isToday());
}

// Opened on today, the current time's label is whole in sight, and the hour labels it meets are left out
// rather than drawn under it; the others stay.
void TestNewCalendarView::timeLabelInSightAndAlone_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QList<int>>("hidden");
    // The line through a label hides it too.
    QTest::newRow("on the hour") << QTime(14, 0) << QList<int>{14};
    QTest::newRow("five past") << QTime(14, 5) << QList<int>{14};
    QTest::newRow("twenty past") << QTime(14, 20) << QList<int>{14};
    QTest::newRow("half past") << QTime(14, 35) << QList<int>{};
    QTest::newRow("just before the next hour") << QTime(14, 59) << QList<int>{15};
    QTest::newRow("morning") << QTime(7, 10) << QList<int>{7};
    // Round midnight the label is still whole, rising into the space above the grid or hanging below.
    QTest::newRow("midnight") << QTime(0, 0) << QList<int>{0};
    QTest::newRow("a minute past midnight") << QTime(0, 1) << QList<int>{0};
    QTest::newRow("a quarter past midnight") << QTime(0, 15) << QList<int>{0};
    QTest::newRow("the last minute") << QTime(23, 59) << QList<int>{24};
}

void TestNewCalendarView::timeLabelInSightAndAlone()
{
    QFETCH(QTime, now);
    QFETCH(QList<int>, hidden);
    m_f->appStateFixture.clock.set(on(day, now.hour(), now.minute()));
    NewCalendarView& view = show(on(day, 8));
    ClockTimeIndicator* line = view.clockTimeIndicator();
    QVERIFY(line);
    const QRectF label = line->labelArea().translated(line->pos());
    QCOMPARE(view.content()->currentTimeLabel(), label);
    // Nothing of it is cut off by the indicator's own bounds.
    QVERIFY(QRectF(line->rect()).contains(line->textRect()));
    QVERIFY(QRectF(line->rect()).contains(line->dotRect()));
    const QPoint top = view.content()->mapTo(view.scrollView()->viewport(), label.topLeft().toPoint());
    QVERIFY2(top.y() >= 0, qPrintable(QString::number(top.y())));
    saveScreenshot(view, u"time-label-"_qs + now.toString(u"HHmm"_qs));
    // The content's own paint, hour lines and labels, beside the same without the time's label: they differ
    // only at the hour labels left out.
    NewCalendarContentView& content = *view.content();
    const auto paintOf = [&content] {
        QImage image(content.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        content.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    const QImage withLabel = paintOf();
    content.setCurrentTimeLabel({});
    const QImage without = paintOf();
    const NewCalendarGridGeometry g = newCalendarGridGeometry(content.width(), view.CALENDAR_HEIGHT());
    for (int hour = 0; hour <= 24; ++hour) {
        const QRect beside(0, int(g.rowTop(hour)) - 8, int(g.blocksArea.left()), 16);
        const bool differs = withLabel.copy(beside) != without.copy(beside);
        QVERIFY2(differs == hidden.contains(hour), qPrintable(QString::number(hour)));
    }
}

// Idle: blocks at full strength, no layer. Pinching: dimmed. Editing: dimmed, the pale layer, and the shell's
// column on the right for sessions, on the left for events.
void TestNewCalendarView::states_data()
{
    QTest::addColumn<CalendarState>("state");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<bool>("layer");
    QTest::addColumn<int>("shellLeft"); // -1: no layer
    QTest::newRow("idle") << CalendarState::idle() << 1.0 << false << -1;
    QTest::newRow("pinching") << CalendarState::magnifyDailyCalendar() << 0.6 << false << -1;
    QTest::newRow("creating a session")
        << CalendarState::editing(CalendarState::CreatingSessionTask{}) << 0.6 << true << 1;
    QTest::newRow("creating an event")
        << CalendarState::editing(CalendarState::CreatingCalendar{}) << 0.6 << true << 0;
}

void TestNewCalendarView::states()
{
    QFETCH(CalendarState, state);
    QFETCH(double, opacity);
    QFETCH(bool, layer);
    QFETCH(int, shellLeft);
    NewCalendarView& view = show(on(day.addDays(-1), 8));
    m_f->manager->setState(state);
    QCOMPARE(view.blocksOpacity(), opacity);
    QCOMPARE(SlotFixture::layerOf(view.blocksArea()).opacity, opacity);
    QCOMPARE(view.editingLayer()->isVisible(), layer);
    if (shellLeft >= 0) {
        const QRect blocks = view.blocksArea()->geometry();
        const int half = (blocks.width() - 4) / 2;
        QCOMPARE(view.editingLayer()->geometry(), QRect(0, 22, view.content()->width(), 1500));
        QCOMPARE(view.editingShellSlot()->x(), shellLeft == 1 ? 68 + half + 4 : 68);
        QVERIFY(qAbs(view.editingShellSlot()->width() - half) <= 1);
    }
}

// The scroll view fades to nothing at its top and bottom rows and is opaque in between.
void TestNewCalendarView::fadesAtBothEdges()
{
    NewCalendarView& view = show(on(day.addDays(-1), 12));
    auto* fill = new QWidget(view.blocksArea());
    fill->setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0, 0, 255));
    fill->setPalette(palette);
    fill->setGeometry(view.blocksArea()->rect());
    fill->show();
    PainterWarnings warnings;
    const QImage image = grabView(view, Appearance::light);
    QCOMPARE(warnings.take(), QStringList());
    const QRect scroll = view.scrollView()->geometry();
    const QColor top = image.pixelColor(200, scroll.top());
    const QColor middle = image.pixelColor(200, scroll.center().y());
    QVERIFY2(top.blue() < 40 || top.red() > 200, qPrintable(top.name()));
    QVERIFY(colorsMatch(middle, QColor(0, 0, 255), 6));
    const QColor bottom = image.pixelColor(200, scroll.bottom());
    QVERIFY2(bottom.blue() < 40 || bottom.red() > 200, qPrintable(bottom.name()));
}

// Equal models make equal containers; the container tells its calendar to show the user's events as the
// setting says, now and after a change.
void TestNewCalendarView::containerModelsAndTheSetting()
{
    const NewCalendarViewContainer::Model a{on(day, 9), true, ComponentPosition::GlobalPage};
    QVERIFY(a == (NewCalendarViewContainer::Model{on(day, 9), true, ComponentPosition::GlobalPage}));
    QVERIFY(a != (NewCalendarViewContainer::Model{on(day, 10), true, ComponentPosition::GlobalPage}));
    QVERIFY(a != (NewCalendarViewContainer::Model{on(day, 9), false, ComponentPosition::GlobalPage}));
    QVERIFY(a != (NewCalendarViewContainer::Model{on(day, 9), true, ComponentPosition::AnalyticsPage}));

    AppState& appState = *m_f->appStateFixture.appState;
    appState.setShowUserCalendar(false);
    NewCalendarViewContainer first(a, services(), *m_f->context);
    NewCalendarViewContainer second(a, services(), *m_f->context);
    NewCalendarViewContainer later({on(day.addDays(1), 9), true, ComponentPosition::GlobalPage}, services(),
                                   *m_f->context);
    QVERIFY(first == second);
    QVERIFY(!(first == later));
    QVERIFY(!first.calendarView()->renderUserCalendar());
    QVERIFY(first.calendarView()->showProjectedSession());
    QCOMPARE(first.calendarView()->viewModel().today(), on(day, 0));
    first.show();
    QVERIFY(first.calendarView()->allDaySlot()->isHidden());
    appState.setShowUserCalendar(true);
    QVERIFY(first.calendarView()->renderUserCalendar());
    QVERIFY(!first.calendarView()->allDaySlot()->isHidden());
    QVERIFY(first.calendarView()->minimap()->model().renderUserCalendar);
}

// 500 sessions, pieces past both midnights, and a clock on the day the clocks go forward draw without fail.
void TestNewCalendarView::busyAndOddDaysDraw()
{
    const QDate forward(2025, 3, 30);
    m_f->appStateFixture.clock.set(on(forward, 12));
    m_f->addSession(QStringLiteral("before"), on(forward.addDays(-1), 22), on(forward, 1));
    m_f->addSession(QStringLiteral("after"), on(forward, 23), on(forward.addDays(1), 2));
    for (int i = 0; i < 500; ++i) {
        const QDateTime start = on(forward, 4).addSecs(i * 120);
        m_f->addSession(QStringLiteral("busy%1").arg(i), start, start.addSecs(100));
    }
    NewCalendarView& view = show(on(forward, 9));
    QCOMPARE(view.groupedSessionCalendarModels().size(), 502);
    QVERIFY(view.clockTimeIndicator());
    QCOMPARE(view.clockTimeIndicator()->topOffset(), 12 * 60.0);
    PainterWarnings warnings;
    grabView(view, Appearance::light);
    QCOMPARE(warnings.take(), QStringList());
}

// Today and another day, zoomed out, as is and in, and while editing, in both appearances.
void TestNewCalendarView::screenshots()
{
    m_f->addSession(QStringLiteral("morning"), on(day, 9, 40), on(day, 11));
    const auto shoot = [&](const QString& name) {
        for (Appearance appearance : {Appearance::light, Appearance::dark}) {
            m_view->setAutoFillBackground(true);
            m_view->setPalette(ui::Theme::palette(appearance));
            grabView(*m_view, appearance);
            saveScreenshot(*m_view, name);
        }
    };
    PainterWarnings warnings;
    show(on(day, 8));
    shoot(QStringLiteral("today"));
    for (double zoom : {0.5, 1.0, 3.0}) {
        m_f->manager->setCalendarMagnification(zoom);
        m_view.reset();
        show(on(day.addDays(-1), 8));
        shoot(QStringLiteral("another-day-zoom-%1").arg(zoom));
    }
    m_f->manager->setState(CalendarState::editing(CalendarState::CreatingSessionTask{}));
    shoot(QStringLiteral("editing"));
    QCOMPARE(warnings.take(), QStringList());
}

KAIRU_CALENDAR_VIEW_TEST_MAIN(TestNewCalendarView)
#include "test_newcalendarview.moc"
