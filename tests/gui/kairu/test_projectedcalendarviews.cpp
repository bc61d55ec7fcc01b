#include "AppFixture.h"
#include "app/calendar/CalendarStateManager.h"
#include "app/calendar/ProjectedTimerBlock.h"
#include "app/calendar/ProjectedTodoModel.h"
#include "app/design/AppTheme.h"
#include "app/design/TodoSortableList.h"
#include "app/engine/SessionEventParams.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/growth/FeatureFlagManager.h"
#include "app/main/IdleViewModel.h"
#include "app/model/project/NamedColors.h"
#include "app/settings/Defaults.h"
#include "app/store/ProjectService.h"
#include "gui/calendar/ProjectedItemContainer.h"
#include "gui/calendar/ProjectedTimerCalendar.h"
#include "gui/calendar/ProjectedTodoCalendar.h"
#include "gui/shell/ViewContext.h"
#include "platform/color/HexColor.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QMouseEvent>
#include <QSignalSpy>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

// The day view beneath the projected blocks: it counts the presses that reach it.
class DayBeneath final : public QWidget
{
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    // The base class would ignore the press and let it travel on to the window; handled here, it
    // ends at this widget.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

class PaintCounter final : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget; true would swallow the paint and leave the
        // blocks undrawn.
        return false;
    }
    int paints = 0;
};

TodoStruct todo(const QString& id, const QString& title, int goal, int spent = 0)
{
    TodoStruct item;
    item.id = id;
    item.title = title;
    item.goalDuration = goal;
    item.durationSpent = spent;
    return item;
}

QColor light(const ui::NamedColor& color)
{
    return color.resolved(false);
}

} // namespace

// The projected blocks over the day's session column, over the real app on virtual time: the timer block
// per state, where the blocks are painted and in what, clicks that go through them, and how seldom they
// repaint.
class TestProjectedCalendarViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void timerBlock_data();
    void timerBlock();
    void todoBlocksPainted();
    void timerBlockPaintedWithTodosOff();
    void clickReachesTheDayBeneath_data();
    void clickReachesTheDayBeneath();
    void repaintsOnlyOnTicks_data();
    void repaintsOnlyOnTicks();
    void timerTicksOnlyWhileShown();
    void todoBlocksMoveOnlyWhileShown();
    void screenshots_data();
    void screenshots();

private:
    App& app() { return *m_fixture->app; }
    void setTodosEnabled(bool enabled);
    void reach(const QString& timer);
    // A window with the day beneath and the container over it, both a whole day tall at 60 points an hour;
    // the window shows `height` points of it from `top` on.
    void build(int top = 0, int height = 24 * 60);
    QDateTime now() const { return m_fixture->clock->now(); }
    // Points below midnight of a time today.
    static qreal y(const QDateTime& date);

    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<QWidget> m_window;
    // The window owns both widgets as children. The pointers hold from build() until cleanup()
    // resets the window; a test that skips build() must not use them.
    DayBeneath* m_day = nullptr;
    ProjectedItemContainer* m_container = nullptr;
};

void TestProjectedCalendarViews::initTestCase()
{
    initViewTests();
}

void TestProjectedCalendarViews::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
}

void TestProjectedCalendarViews::cleanup()
{
    // The container was built on the app's view context, so the widgets go before the app they
    // refer to.
    m_window.reset();
    m_fixture.reset();
}

// Decides the container's content: ProjectedTodoCalendar when on, ProjectedTimerCalendar when off.
// The tests set the flag before build(), so the container finds it when it is made.
void TestProjectedCalendarViews::setTodosEnabled(bool enabled)
{
    FeatureFlagManager::featureFlagRepository(Defaults::standard())
        ->save({{FeatureFlagManager::SHOW_INTENTION_LIST, enabled ? u"true"_qs : u"false"_qs}});
}

// Brings the engine into the state named in the timer column. It leaves a session running at 6
// minutes, or paused at 5 and read at 6, or 27 minutes after the start of its 25; a break of 5
// minutes is left at 3 or at 7. Idle returns with no time passed. A failing QVERIFY leaves just
// this helper, so a caller that depends on the state must ask QTest::currentTestFailed().
void TestProjectedCalendarViews::reach(const QString& timer)
{
    SessionTimerServicable& service = app().sessionTimerService();
    if (timer == u"idle")
        return;
    if (timer.startsWith(u"session") || timer == u"paused") {
        StartSessionParams params;
        params.title = u"Write"_qs;
        params.skipBreathe = true;
        params.durationSecond = 1500;
        QVERIFY(service.startSession(params));
        m_fixture->scheduler->advance(5min);
        if (timer == u"paused")
            QVERIFY(service.togglePause());
        if (timer == u"session_end")
            m_fixture->scheduler->advance(21min);
    } else {
        TakeRestParams params;
        params.totalSecond = 300;
        QVERIFY(service.startBreak(params));
        m_fixture->scheduler->advance(timer == u"rest_end" ? 6min : 2min);
    }
    m_fixture->scheduler->advance(1min);
}

// Lays out a day 200 points wide and 1440 tall, shifted up by top: with 510, the row for 08:30 is
// the window's first. The window stays hidden, so a test decides when it is shown.
void TestProjectedCalendarViews::build(int top, int height)
{
    app().calendarStateManager().setCalendarMagnification(1);
    m_window = std::make_unique<QWidget>();
    m_window->resize(200, height);
    const QRect day(0, -top, 200, 24 * 60);
    m_day = new DayBeneath(m_window.get());
    m_day->setGeometry(day);
    // Made after the day, the container lies above it, as later siblings do in Qt. Below the day
    // it could not block a press, and the click test would prove nothing.
    m_container = new ProjectedItemContainer(app().viewContext(), m_window.get());
    m_container->setGeometry(day);
}

qreal TestProjectedCalendarViews::y(const QDateTime& date)
{
    // 09:00 is 32,400,000 ms after midnight, and divided by 60,000 that gives 540 points. This
    // fits the magnification of 1 that build() sets.
    const QTime time = date.toLocalTime().time();
    return time.msecsSinceStartOfDay() / 60'000.0;
}

void TestProjectedCalendarViews::timerBlock_data()
{
    QTest::addColumn<QString>("timer");
    QTest::addColumn<int>("dial");  // the idle dial, minutes; below zero on the break side
    QTest::addColumn<int>("start"); // seconds from the test's start
    QTest::addColumn<int>("end");   // seconds from the test's start; -1: now
    QTest::addColumn<bool>("gray");
    QTest::newRow("idle, dial at 30: from now for 30 minutes in the accent")
        << u"idle"_qs << 30 << 0 << 1800 << false;
    QTest::newRow("idle, dial on the break side: grey") << u"idle"_qs << -10 << 0 << 600 << true;
    QTest::newRow("a running session: its countdown") << u"session"_qs << 30 << 0 << 1500 << false;
    QTest::newRow("a paused session: its countdown") << u"paused"_qs << 30 << 0 << 1500 << false;
    QTest::newRow("an ended session ends now") << u"session_end"_qs << 30 << 0 << -1 << false;
    QTest::newRow("a break: grey") << u"rest"_qs << 30 << 0 << 300 << true;
    QTest::newRow("an ended break ends now, grey") << u"rest_end"_qs << 30 << 0 << -1 << true;
}

void TestProjectedCalendarViews::timerBlock()
{
    QFETCH(QString, timer);
    QFETCH(int, dial);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(bool, gray);
    const QDateTime begin = now();
    // The sign carries the side of the dial: -10 becomes 600 seconds of rest, 30 becomes 1800
    // seconds of session.
    app().idleViewModel().updateTotalSecond(std::abs(dial) * 60,
                                            dial < 0 ? BaseType::rest : BaseType::session);
    reach(timer);
    // A failure in reach() does not end this function by itself; going on would compare the block
    // of a wrong state.
    if (QTest::currentTestFailed())
        return;
    ProjectedTimerCalendar view(app().viewContext());
    // While idle the block starts at the view's clock.
    const QDateTime origin = timer == u"idle" ? now() : begin;
    const ProjectedTimerBlock block = view.block();
    QCOMPARE(block.block.id, u"wohooo"_qs);
    QCOMPARE(origin.secsTo(block.block.startDate), start);
    if (end < 0)
        QCOMPARE(block.block.endDate, now());
    else
        QCOMPARE(origin.secsTo(block.block.endDate), end);
    QCOMPARE(block.color, gray ? DSGray() : app().appTheme().activeColor());
    QCOMPARE(block.block.calendarHeight, app().calendarStateManager().CALENDAR_HEIGHT());
}

// Idle at 09:00 with todos of 25 minutes and of 50 with 10 spent: blocks 09:00–09:25 and 09:30–10:10, each
// striped in its category's colour from its offset, the whole width, with its texts in white.
void TestProjectedCalendarViews::todoBlocksPainted()
{
    setTodosEnabled(true);
    Project category = Project::create(u"Deep work"_qs, ColorHash::two);
    app().projectService().setProjects(app().projectService().projects() << category);
    app().projectService().invalidateNow();
    TodoStruct first = todo(u"a"_qs, u"Plan"_qs, 1500);
    TodoStruct second = todo(u"b"_qs, u"Write the report"_qs, 3000, 600);
    first.project = second.project = category;
    app().todoSortableList().setItems({first, second});
    build();
    QVERIFY(qobject_cast<ProjectedTodoCalendar*>(m_container->content()));
    const qreal top = y(now());
    const QImage image = grabView(*m_window, ui::Appearance::light);
    const QColor colour = light(category.color());
    const QColor day = image.pixelColor(100, 5);
    const int y1 = int(top), y2 = int(top + 30), y2End = int(top + 70);
    // Bars lighten the colour by a tenth of white: both count as the block's colour.
    QCOMPARE(checkPixels(image,
                         {{"above the first block", {100, y1 - 3}, day},
                          {"first block, left edge", {1, y1 + 16}, colour},
                          {"first block, right edge", {198, y1 + 16}, colour},
                          {"second block's top", {100, y2 + 2}, colour},
                          {"second block, near its end", {100, y2End - 3}, colour},
                          {"after the second block", {100, y2End + 3}, day}},
                         28),
             QString());
    // Some white text in the first block's top lines.
    QVERIFY(findColor(image, QRect(4, y1 + 4, 60, 24), Qt::white, 40));
    // 25 + 5 + 40 = 70 minutes from now. The expected text goes through the same locale format, so
    // the test does not depend on the machine's way of writing times.
    QCOMPARE(app().projectedTodoModel().projectedDisplayedEndDate(),
             QLocale().toString(now().addSecs(70 * 60).toLocalTime().time(), QLocale::ShortFormat));
}

// Todos off: the timer's block alone, idle with the dial at 30 minutes, in the accent from now on.
void TestProjectedCalendarViews::timerBlockPaintedWithTodosOff()
{
    setTodosEnabled(false);
    app().todoSortableList().setItems({todo(u"a"_qs, u"Plan"_qs, 1500)});
    app().idleViewModel().updateTotalSecond(1800, BaseType::session);
    build();
    QVERIFY(qobject_cast<ProjectedTimerCalendar*>(m_container->content()));
    // At 09:00 top is 540 and the dial's 1800 seconds reach to 570, so row 567 is still inside and
    // 573 is day again.
    const int top = int(y(now()));
    const QImage image = grabView(*m_window, ui::Appearance::light);
    const QColor accent = light(app().appTheme().activeColor());
    const QColor day = image.pixelColor(100, 5);
    QCOMPARE(checkPixels(image,
                         {{"above", {100, top - 3}, day},
                          {"top", {100, top + 2}, accent},
                          {"left edge", {1, top + 15}, accent},
                          {"right edge", {198, top + 15}, accent},
                          {"end", {100, top + 27}, accent},
                          {"after", {100, top + 33}, day}},
                         28),
             QString());
}

void TestProjectedCalendarViews::clickReachesTheDayBeneath_data()
{
    QTest::addColumn<bool>("todos");
    QTest::newRow("todos on") << true;
    QTest::newRow("todos off") << false;
}

void TestProjectedCalendarViews::clickReachesTheDayBeneath()
{
    QFETCH(bool, todos);
    setTodosEnabled(todos);
    app().todoSortableList().setItems({todo(u"a"_qs, u"Plan"_qs, 3600)});
    build();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QPoint inBlock(100, int(y(now())) + 10);
    QCOMPARE(m_window->childAt(inBlock), m_day);
    // Sent to the native window and not to m_day, so Qt itself picks the receiving widget; a click
    // addressed to m_day would arrive even if the container took presses.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, inBlock);
    QTRY_COMPARE(m_day->presses, 1);
}

void TestProjectedCalendarViews::repaintsOnlyOnTicks_data()
{
    clickReachesTheDayBeneath_data();
}

// Ten virtual minutes of a running session: the blocks repaint on their 15-second ticks, not every second.
void TestProjectedCalendarViews::repaintsOnlyOnTicks()
{
    QFETCH(bool, todos);
    setTodosEnabled(todos);
    app().todoSortableList().setItems({todo(u"a"_qs, u"Plan"_qs, 1500)});
    build();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    reach(u"session"_qs);
    QCoreApplication::processEvents();
    PaintCounter counter;
    m_container->content()->installEventFilter(&counter);
    constexpr int seconds = 10 * 60;
    // Qt merges update requests that wait for the event loop, so time goes on second by second
    // with the events handled after each. One advance of ten minutes would fold many ticks into
    // one paint and hide a view that repaints too often.
    for (int second = 0; second < seconds; ++second) {
        m_fixture->scheduler->advance(1s);
        QCoreApplication::processEvents();
    }
    // 600 / 15 = 40 ticks, so 39 to 41 paints pass; the slack of one covers a tick at the edge of
    // the span. A repaint each second would give about 600.
    const int ticks = seconds / 15;
    QVERIFY2(counter.paints >= ticks - 1 && counter.paints <= ticks + 1,
             qPrintable(QString::number(counter.paints)));
}

// The timer block's clock moves every 15 seconds while shown; hidden, it stops and moves no more.
// The todo blocks follow the clock while they show; hidden, they leave the app asleep and catch up on
// showing.
void TestProjectedCalendarViews::todoBlocksMoveOnlyWhileShown()
{
    setTodosEnabled(true);
    app().todoSortableList().setItems({todo(u"a"_qs, u"Plan"_qs, 1500)});
    build();
    QVERIFY(qobject_cast<ProjectedTodoCalendar*>(m_container->content()));
    QSignalSpy refreshed(&app().projectedTodoModel(), &ProjectedTodoModel::changed);
    m_fixture->scheduler->advance(31s);
    QCOMPARE(refreshed.count(), 0);
    m_window->show();
    // Showing refreshes at once, so the block made 31 seconds ago starts at the present again.
    QCOMPARE(refreshed.count(), 1);
    QCOMPARE(app().projectedTodoModel().calculatedTodoCalendars().constFirst().startDate, now());
    m_fixture->scheduler->advance(30s);
    QCOMPARE(refreshed.count(), 3);
    m_window->hide();
    m_fixture->scheduler->advance(60s);
    QCOMPARE(refreshed.count(), 3);
}

void TestProjectedCalendarViews::timerTicksOnlyWhileShown()
{
    setTodosEnabled(false);
    build();
    auto* timer = qobject_cast<ProjectedTimerCalendar*>(m_container->content());
    QVERIFY(timer);
    QVERIFY(!timer->isTicking());
    m_window->show();
    QVERIFY(timer->isTicking());
    const QDateTime shown = now();
    m_fixture->scheduler->advance(31s);
    // Ticks came at 15 and 30 seconds; the 31st brings none, so the view's clock lags by one
    // second.
    QCOMPARE(timer->now(), shown.addSecs(30));
    m_window->hide();
    QVERIFY(!timer->isTicking());
    m_fixture->scheduler->advance(60s);
    QCOMPARE(timer->now(), shown.addSecs(30));
}

void TestProjectedCalendarViews::screenshots_data()
{
    QTest::addColumn<ui::Appearance>("appearance");
    QTest::addColumn<bool>("todos");
    QTest::newRow("light, todos") << ui::Appearance::light << true;
    QTest::newRow("dark, todos") << ui::Appearance::dark << true;
    QTest::newRow("light, timer") << ui::Appearance::light << false;
    QTest::newRow("dark, timer") << ui::Appearance::dark << false;
}

void TestProjectedCalendarViews::screenshots()
{
    QFETCH(ui::Appearance, appearance);
    QFETCH(bool, todos);
    app().appTheme().setCurrentTheme(appearance == ui::Appearance::dark ? KairuTheme::dark
                                                                        : KairuTheme::light);
    setTodosEnabled(todos);
    PainterWarnings warnings;
    Project category = Project::create(u"Deep work"_qs, ColorHash::two);
    app().projectService().setProjects(app().projectService().projects() << category);
    app().projectService().invalidateNow();
    TodoStruct first = todo(u"a"_qs, u"Draft the plan"_qs, 3600, 1200);
    TodoStruct second =
        todo(u"b"_qs, u"Send the <b>invoice</b> & %1 $receipt\nwith a title far too long to fit in"_qs, 2700);
    first.project = second.project = category;
    app().todoSortableList().setItems({first, second});
    // The two hours around the blocks.
    build(int(y(now())) - 30, 150);
    ui::Theme::forceAppearance(m_window.get(), appearance);
    const QString suffix = todos ? u"-todos"_qs : u"-timer"_qs;
    // The check returns from the lambda alone: a failed grab skips the saving of that picture, not
    // the later states.
    const auto shot = [&](const QString& state) {
        QCOMPARE(grabView(*m_window, appearance).isNull(), false);
        saveScreenshot(*m_window, state + suffix);
    };
    shot(u"idle"_qs);
    reach(u"session"_qs);
    shot(u"running"_qs);
    QVERIFY(app().sessionTimerService().togglePause());
    m_fixture->scheduler->advance(15s);
    shot(u"paused"_qs);
    QVERIFY(app().sessionTimerService().abandonSession());
    m_fixture->scheduler->advance(1s);
    QVERIFY(app().sessionTimerService().startBreak());
    m_fixture->scheduler->advance(1min);
    shot(u"break"_qs);
    QCOMPARE(warnings.take(), QStringList());
}

// The test has its own main because the screens are set before the application object is made. On
// a shorter screen the 1440-point window of build() might lose height, and the rows from y() would
// miss.
int main(int argc, char** argv)
{
    // Tall enough for a whole day at 60 points an hour.
    useOffscreenScreens({QRect(0, 0, 1440, 1600)});
    keptGuiApplication(argc, argv);
    TestProjectedCalendarViews test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_projectedcalendarviews.moc"
