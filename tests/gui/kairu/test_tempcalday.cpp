/*
 * Drives the calendar day screen with synthetic clicks, keys and wheel events and compares what it
 * shows with the app's own state. For each run of a test, init() starts a fresh app, show() puts a
 * screen in a window, and select() or the screen's own controls change the day. The tests then let
 * virtual time run with advance() or settle() before they compare results that need time. The
 * selected day lives in the generator behind daySlideShow(), shared by the app's services, so
 * pager, calendar, header and date button are all checked against it. main() sets the time zone
 * first, because the expected days and sums depend on it.
 */
#include "AppFixture.h"
#include "app/analytics/AnalyticsMenu.h"
#include "app/analytics/TimeSlideShowGenerator.h"
#include "app/analytics/types/PagePosition.h"
#include "app/calendar/TotalFocusHourTexts.h"
#include "app/design/Palette.h"
#include "app/engine/SessionEventParams.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/growth/FeatureFlagManager.h"
#include "app/main/ActivityMenu.h"
#include "app/model/Localization.h"
#include "app/settings/Defaults.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/SessionTaskCommandService.h"
#include "gui/analytics/CenteredActivityLoader.h"
#include "gui/analytics/DayItem.h"
#include "gui/analytics/DayWeekSelector.h"
#include "gui/calendar/CalendarDayView.h"
#include "gui/calendar/NewCalendarView.h"
#include "gui/calendar/NewCalendarViewContainer.h"
#include "gui/calendar/TempCalDay.h"
#include "gui/analytics/SelectedPeriodPage.h"
#include "gui/calendar/TotalFocusHour.h"
#include "gui/design/AnalyticsButton.h"
#include "gui/design/AnalyticsIconButton.h"
#include "gui/design/OverlayView.h"
#include "gui/design/PagedView.h"
#include "gui/design/SmallButton.h"
#include "gui/design/ViewFixtures.h"
#include "gui/main/FloatingAddButton.h"
#include "gui/main/iOSMenuSelector.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QPointer>
#include <QTableView>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;
using Variant = iOSMenuSelectorModel::Variant;

// QTest::addColumn() and QFETCH carry values through Qt's meta-type system, so the enums used as
// column types are declared here. The macro has to stand at global scope, hence before the
// anonymous namespace opens.
Q_DECLARE_METATYPE(kairu::SessionState)
Q_DECLARE_METATYPE(kairu::SessionTaskType)
Q_DECLARE_METATYPE(kairu::ui::Appearance)
Q_DECLARE_METATYPE(kairu::iOSMenuSelectorModel::Variant)

namespace {

// One stored session, in minutes from the local midnight that starts the day shown.
struct Stored
{
    // May lie outside 0 to 1439: -60 is an hour before the day starts, 24 * 60 is the next
    // midnight on a day of 24 hours. That is how the rows about midnight are written.
    int startMinute = 0;
    // The length, not an end minute; added to the start it may carry the session past midnight.
    int minutes = 0;
    SessionTaskType type = SessionTaskType::fullFocus;
};

// Turkish for the focus word, so upper-casing by the user's language shows (i to İ).
class TurkishFocus final : public QTranslator
{
public:
    // A null string means "not mine", and Qt then asks the translators installed earlier, so the
    // other texts keep their usual wording.
    QString translate(const char*, const char* source, const char*, int) const override
    {
        // The view compares the characters; comparing the bare pointers would depend on where the
        // literal is stored.
        return QByteArrayView(source) == "$focus" ? u"dikkat"_qs : QString();
    }
    // The base class calls itself empty until a file is loaded, and installTranslator() reports
    // failure for an empty translator. This one has its single text in code and loads no file.
    bool isEmpty() const override { return false; }
};

} // namespace

// Placed after the anonymous namespace closes, since Stored must be complete and the macro cannot
// be used inside a namespace.
Q_DECLARE_METATYPE(QList<Stored>)

// The calendar day screen over the real app, its analytics menu and day pager, the real store and calendar
// gateway of the test's temporary folders, on virtual time in Berlin (whose clocks change in spring and
// autumn): the today button and Ctrl+Alt+0, projected blocks by day and host, the pager refusing drags, the
// date picker, focus and menu by the todo flag and the timer, equality, one calendar while paging, the ways
// to page, the day's totals, and how it looks.
class TestTempCalDay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void todayButtonAndShortcut_data();
    void todayButtonAndShortcut();
    void projectedBlocksOnlyTodayAndWhenAsked_data();
    void projectedBlocksOnlyTodayAndWhenAsked();
    void dragOnThePagerChangesNothing();
    void pickClosesThePickerAndSelectsTheDay_data();
    void pickClosesThePickerAndSelectsTheDay();
    void pickerCancelKeepsTheDay_data();
    void pickerCancelKeepsTheDay();
    void focusByTheTodoFlag_data();
    void focusByTheTodoFlag();
    void menuVariantByStateAndFlag_data();
    void menuVariantByStateAndFlag();
    void equality_data();
    void equality();
    void oneCalendarAtATimeWhilePaging();
    void chevronsKeysAndWeekStrip_data();
    void chevronsKeysAndWeekStrip();
    void dayTotals_data();
    void dayTotals();
    void runningSessionCountsOnceStored();
    void focusTextUpperCasedInTheUsersLanguage();
    void daysWhoseClocksChange_data();
    void daysWhoseClocksChange();
    void calendarDayView();
    void screenshots_data();
    void screenshots();

private:
    // Valid only between init() and cleanup(), as are the accessors below that go through it or
    // the fixture.
    App& app() { return *m_fixture->app; }
    const ViewContext& context() { return app().viewContext(); }
    TimeSlideShowGenerator& daySlideShow() { return context().services().analyticsMenu.DaySlideShow(); }
    QDateTime selected() { return daySlideShow().selectedDate(); }
    // Read from the virtual clock on each call and turned into local time, so it follows the
    // scheduler and the Berlin zone rather than the machine's date.
    QDate today() const { return m_fixture->clock->now().toLocalTime().date(); }
    // With the default of zero no virtual time is asked for, but queued work and events are still
    // handled. That lets a test look at the screen before an animation has moved on.
    void advance(std::chrono::milliseconds by = 0ms);
    // Runs the animations out (the pager's slide, the today button's fade).
    void settle();
    void setTodosEnabled(bool enabled);
    void store(const QDate& day, const Stored& session);
    TempCalDay& show(TempCalDay::Params params = {}, QSize size = {480, 760});
    void select(const QDate& day);
    void click(QWidget* widget);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Declared before the window, so that even without cleanup() the members are destroyed in the
    // right order: the window first, then the app its screen refers to.
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<QWidget> m_window;
    // Not owned: the window is its parent and deletes it, so this pointer is good only as long as
    // m_window is.
    TempCalDay* m_screen = nullptr;
};

// QtTest runs this once before the first test. The translations stay on the application for the
// whole run, because many tests compare finished texts such as "0H 0MIN FOCUS".
void TestTempCalDay::initTestCase()
{
    initViewTests();
    QVERIFY(installTranslations(*QCoreApplication::instance()));
}

// QtTest calls this before each data row, not just each function, so rows share neither stored
// sessions nor a selected day.
void TestTempCalDay::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
    app().appState()->setShowReflectionOnTaskEnd(false);
}

// The order matters: the screen was built on the app's view context, so the window goes before the
// fixture. QtTest calls this after a failed test too, so a test may return early without tidying
// up.
void TestTempCalDay::cleanup()
{
    m_window.reset();
    m_screen = nullptr;
    m_fixture.reset();
}

// Time moves first so that due timers fire, then the UI work they queued is flushed, then Qt's
// pending events are delivered. In another order, a change caused by a timer could still be
// waiting when the caller compares.
void TestTempCalDay::advance(std::chrono::milliseconds by)
{
    m_fixture->scheduler->advance(by);
    ui::flush();
    QCoreApplication::processEvents();
}

void TestTempCalDay::settle()
{
    // Two seconds in twenty steps rather than one jump, so that work queued by one step, such as
    // an animation started by a finished load, gets time in the following ones.
    for (int i = 0; i < 20; ++i)
        advance(100ms);
    // No event loop runs around the tests, so processEvents() can leave objects marked with
    // deleteLater() alive. Sending these events by hand keeps removed widgets out of later
    // findChildren() counts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The flag is saved as text in the standard defaults. Callers do this before show(), so that the
// screen is built with the flag already in place.
void TestTempCalDay::setTodosEnabled(bool enabled)
{
    FeatureFlagManager::featureFlagRepository(Defaults::standard())
        ->save({{FeatureFlagManager::SHOW_INTENTION_LIST, enabled ? u"true"_qs : u"false"_qs}});
}

void TestTempCalDay::store(const QDate& day, const Stored& session)
{
    // Minutes are added as elapsed time from local midnight, not as wall-clock time. On a day that
    // loses an hour at 02:00, minute 540 would be 10:00; daysWhoseClocksChange() therefore works
    // out its own start and end.
    const QDateTime start = day.startOfDay().addSecs(qint64(session.startMinute) * 60);
    const auto added =
        app().sessionTaskCommandService().addSession({.name = u"Deep work"_qs,
                                                      .startDate = start,
                                                      .endDate = start.addSecs(session.minutes * 60),
                                                      .type = session.type});
    // On failure QVERIFY returns from this helper only. The test is marked as failed but its
    // caller carries on.
    QVERIFY(added);
}

// A second call in one test replaces the window and deletes the earlier screen with it, so
// references from the first call must not be used afterwards.
TempCalDay& TestTempCalDay::show(TempCalDay::Params params, QSize size)
{
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_screen = new TempCalDay(context(), app().activityMenu(), params, m_window.get());
    layout->addWidget(m_screen);
    m_window->resize(size);
    // QVERIFY contains a plain return, which does not compile in a function that returns a
    // reference. The lambda gives it a void function to leave; show() itself goes on after a
    // failure.
    [&] { QVERIFY(showActive(*m_window)); }();
    advance(200ms);
    return *m_screen;
}

// Sets the day on the generator directly, without any of the screen's controls, and waits until
// the pager has followed. The day goes in as its local midnight, the form the tests compare
// selected() with.
void TestTempCalDay::select(const QDate& day)
{
    daySlideShow().setDate(day.startOfDay(), false);
    settle();
}

void TestTempCalDay::click(QWidget* widget)
{
    // A missing widget fails the test here and returns before rect() would go through a null
    // pointer.
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    // Only the events are delivered, with no virtual time passed. Callers that need the end of an
    // animation call settle() themselves.
    advance();
}

void TestTempCalDay::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Sent to the window and not to a control, so the screen has to handle the key without one of
    // its buttons being the target.
    QTest::keyClick(m_window->window(), key, modifiers);
    advance();
}

// On today the button is absent and Ctrl+Alt+0 keeps today; on any other day the button is there, and both
// it and the key bring today back and the button fades away.
void TestTempCalDay::todayButtonAndShortcut_data()
{
    QTest::addColumn<int>("daysAway");
    QTest::addColumn<bool>("useKey");
    // Today appears only with the key, as there is no button to click on that day.
    QTest::newRow("today, the key") << 0 << true;
    QTest::newRow("yesterday, the key") << -1 << true;
    QTest::newRow("yesterday, the button") << -1 << false;
    QTest::newRow("in three weeks, the button") << 21 << false;
    QTest::newRow("a year back, the key") << -365 << true;
}

void TestTempCalDay::todayButtonAndShortcut()
{
    QFETCH(int, daysAway);
    QFETCH(bool, useKey);
    TempCalDay& screen = show();
    select(today().addDays(daysAway));
    QCOMPARE(selected().date(), today().addDays(daysAway));
    // The accessor gives null when there is no button, so presence is tested on the pointer before
    // anything is asked of it.
    QCOMPARE(bool(screen.todayButton()), daysAway != 0);
    if (daysAway != 0) {
        QVERIFY(screen.todayButton()->isVisible());
        QCOMPARE(screen.todayButton()->caption(), localizedString(u"$today"_qs));
    }

    if (useKey)
        key(Qt::Key_0, Qt::ControlModifier | Qt::AltModifier);
    else
        click(screen.todayButton());
    settle();
    QCOMPARE(selected().date(), today());
    // Checked only after settle(), since the button stays for as long as its fade runs.
    QVERIFY(!screen.todayButton());
    QCOMPARE(screen.calendar()->model().date.date(), today());
}

// Today's calendar draws the projected blocks when the host asks; every other day, or a host that does not
// ask, tells the pane not to.
void TestTempCalDay::projectedBlocksOnlyTodayAndWhenAsked_data()
{
    QTest::addColumn<int>("daysAway");
    QTest::addColumn<bool>("hostAsks");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("today, asked") << 0 << true << true;
    QTest::newRow("today, not asked") << 0 << false << false;
    QTest::newRow("yesterday, asked") << -1 << true << false;
    QTest::newRow("tomorrow, asked") << 1 << true << false;
}

void TestTempCalDay::projectedBlocksOnlyTodayAndWhenAsked()
{
    QFETCH(int, daysAway);
    QFETCH(bool, hostAsks);
    QFETCH(bool, drawn);
    TempCalDay& screen = show({.flags = {.showProjectedSession = hostAsks}});
    select(today().addDays(daysAway));
    NewCalendarViewContainer* calendar = screen.calendar();
    QVERIFY(calendar);
    // Checked twice, in the container's model and in the view inside it, so a flag that stops
    // halfway is noticed.
    QCOMPARE(calendar->model().showProjectedSession, drawn);
    QCOMPARE(calendar->calendarView()->showProjectedSession(), drawn);
    QVERIFY(calendar->model().componentPosition == ComponentPosition::GlobalPage);
}

// Neither a drag across the calendar nor a sideways scroll turns the day.
void TestTempCalDay::dragOnThePagerChangesNothing()
{
    TempCalDay& screen = show();
    PagedView* pager = screen.pager();
    QVERIFY(!pager->isDragEnabled());
    const int index = daySlideShow().page().index();
    QWidget* target = screen.calendar();
    const QPoint from = target->rect().center();
    QTest::mousePress(target, Qt::LeftButton, {}, from);
    // Fifteen moves of 20 pixels make a steady drag of 300, far beyond the distance at which Qt
    // usually takes a press for a drag. A single jump would look less like a hand.
    for (int dx = 20; dx <= 300; dx += 20)
        QTest::mouseMove(target, from + QPoint(dx, 0));
    QTest::mouseRelease(target, Qt::LeftButton, {}, from + QPoint(300, 0));
    settle();
    QCOMPARE(selected().date(), today());
    QCOMPARE(daySlideShow().page().index(), index);
    QVERIFY(!pager->isDragging());

    // One notch to the side: Qt counts wheel angles in eighths of a degree, and 120 is the usual
    // step. The event goes straight to the pager, so no child can take it first.
    QWheelEvent wheel(QPointF(pager->rect().center()), QPointF(pager->mapToGlobal(pager->rect().center())),
                      QPoint(-120, 0), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(pager, &wheel);
    settle();
    QCOMPARE(selected().date(), today());
    QCOMPARE(pager->currentIndex(), index);
}

// The date button opens the picker on the day shown; the first pick closes it and selects that day, however
// far away, and the day's neighbours still page.
void TestTempCalDay::pickClosesThePickerAndSelectsTheDay_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("byClick");
    QTest::newRow("the 15th of this month, clicked") << QDate(2024, 3, 15) << true;
    QTest::newRow("long ago, Return") << QDate(1801, 6, 15) << false;
    QTest::newRow("far ahead, Return") << QDate(2999, 12, 31) << false;
}

void TestTempCalDay::pickClosesThePickerAndSelectsTheDay()
{
    QFETCH(QDate, day);
    QFETCH(bool, byClick);
    TempCalDay& screen = show();
    QVERIFY(!screen.datePicker());
    click(screen.dateButton());
    settle();
    QVERIFY(screen.datePickerShown());
    QCalendarWidget* picker = screen.datePicker();
    QVERIFY(picker);
    QTRY_VERIFY(picker->isVisible());
    QCOMPARE(picker->selectedDate(), today());
    // Comes before the pick because QCalendarWidget cannot select a date outside its range; the
    // rows for 1801 and 2999 depend on it.
    QVERIFY(picker->minimumDate() <= day && day <= picker->maximumDate());
    auto* table = picker->findChild<QTableView*>();
    QVERIFY(table);

    if (byClick) {
        QAbstractItemModel* model = table->model();
        QModelIndex cell;
        // Looks the day up by its printed number and stops after the row where it is found. The
        // grid fills up with days of the neighbouring months, so low and high numbers can occur
        // twice, but 15 is too far from both ends for that.
        for (int row = 0; row < model->rowCount() && !cell.isValid(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                if (model->index(row, column).data().toString() == QString::number(day.day()))
                    cell = model->index(row, column);
        QVERIFY(cell.isValid());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    } else {
        picker->setSelectedDate(day);
        QCOMPARE(selected().date(), today()); // moving through the months picks nothing
        // Return is what makes the calendar widget report a date as chosen; setting the selection
        // above only moved the highlight.
        QTest::keyClick(table, Qt::Key_Return);
    }
    advance();
    // No virtual time has passed since the pick, so the picker must close and the day must change
    // at once. The overlay around it is counted only after settle(), when its animation is over.
    QVERIFY(!screen.datePickerShown());
    QVERIFY(!screen.datePicker());
    QCOMPARE(selected().date(), day);
    settle();
    QCOMPARE(m_window->findChildren<OverlayView*>().size(), 0);
    QCOMPARE(screen.calendar()->model().date.date(), day);
    QCOMPARE(screen.dateButton()->props().title, context().services().analyticsMenu.dailyDateString());

    // Stepping on shows that the generator has pages around the picked day too. From 31 December
    // 2999 the step has to reach 1 January 3000.
    click(screen.nextButton());
    settle();
    QCOMPARE(selected().date(), day.addDays(1));
    QCOMPARE(screen.calendar()->model().date.date(), day.addDays(1));
}

// Cancelling the picker, by its backdrop or by Escape, closes it and leaves the day as it was.
void TestTempCalDay::pickerCancelKeepsTheDay_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("backdrop") << false;
    QTest::newRow("Escape") << true;
}

void TestTempCalDay::pickerCancelKeepsTheDay()
{
    QFETCH(bool, byEscape);
    // The picker is open from the start through the parameters, so this does not depend on the
    // date button.
    TempCalDay& screen = show({.datePickerShown = true});
    settle();
    QVERIFY(screen.datePicker());
    const QList<OverlayView*> overlays = m_window->findChildren<OverlayView*>();
    QCOMPARE(overlays.size(), 1);
    if (byEscape) {
        key(Qt::Key_Escape);
    } else {
        // Four pixels in from the bottom left corner, away from the middle of the overlay.
        // childAt() finds the widget lying there, and mapFrom() turns the overlay's point into
        // that widget's own coordinates for the click.
        const QPoint corner(4, overlays.first()->height() - 4);
        QWidget* backdrop = overlays.first()->childAt(corner);
        QVERIFY(backdrop);
        QTest::mouseClick(backdrop, Qt::LeftButton, {}, backdrop->mapFrom(overlays.first(), corner));
    }
    settle();
    QVERIFY(!screen.datePickerShown());
    QVERIFY(!screen.datePicker());
    QCOMPARE(m_window->findChildren<OverlayView*>().size(), 0);
    QCOMPARE(selected().date(), today());
}

void TestTempCalDay::focusByTheTodoFlag_data()
{
    QTest::addColumn<bool>("todo");
    QTest::newRow("todos on: none takes focus") << true;
    QTest::newRow("todos off: all take focus") << false;
}

// Any policy other than NoFocus counts as taking focus, so the test does not tie the controls to a
// particular one. The flag is saved before show().
void TestTempCalDay::focusByTheTodoFlag()
{
    QFETCH(bool, todo);
    setTodosEnabled(todo);
    TempCalDay& screen = show();
    const QList<QWidget*> controls{screen.previousButton(), screen.dateButton(), screen.nextButton(),
                                   screen.addButton()};
    for (QWidget* control : controls)
        QCOMPARE(control->focusPolicy() != Qt::NoFocus, !todo);
    // The pager and its pages never take it.
    QCOMPARE(screen.pager()->focusPolicy(), Qt::NoFocus);
}

void TestTempCalDay::menuVariantByStateAndFlag_data()
{
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<bool>("todo");
    QTest::addColumn<Variant>("variant");
    QTest::newRow("idle") << SessionState::idle << false << Variant::Main;
    QTest::newRow("idle, todos") << SessionState::idle << true << Variant::Main;
    QTest::newRow("focus") << SessionState::session << false << Variant::DoublepaneScratchpad;
    QTest::newRow("focus, todos") << SessionState::session << true << Variant::Main;
    QTest::newRow("paused") << SessionState::session_paused << false << Variant::DoublepaneScratchpad;
    QTest::newRow("break") << SessionState::rest << false << Variant::DoublepaneScratchpad;
    QTest::newRow("break, todos") << SessionState::rest << true << Variant::Main;
}

// Built idle, the selector follows the timer as it moves.
void TestTempCalDay::menuVariantByStateAndFlag()
{
    QFETCH(SessionState, state);
    QFETCH(bool, todo);
    QFETCH(Variant, variant);
    setTodosEnabled(todo);
    TempCalDay& screen = show({.flags = {.isDoublePaneMode = true}});
    // The starting point is checked first, so a variant seen at the end is known to come from the
    // timer's change and not from the build.
    QCOMPARE(screen.menuSelector()->model().variant(), Variant::Main);
    QVERIFY(screen.menuSelector()->model().isDoublePaneMode());
    SessionTimerService& timer = app().sessionTimerService();
    // Each state is reached through the timer's own calls: a focus is started for all but idle,
    // then paused for session_paused, or abandoned and followed by a break for rest.
    if (state != SessionState::idle) {
        StartSessionParams params;
        params.title = u"Write"_qs;
        params.skipBreathe = true;
        QVERIFY(timer.startSession(params));
        advance(200ms);
    }
    if (state == SessionState::session_paused)
        QVERIFY(timer.togglePause());
    if (state == SessionState::rest) {
        QVERIFY(timer.abandonSession());
        QVERIFY(timer.startBreak());
    }
    advance(200ms);
    // Confirms that the timer really got there before the variant is judged. Comparing the names
    // makes a failure readable.
    QCOMPARE(toString(app().sessionMachine().state()), toString(state));
    QCOMPARE(screen.menuSelector()->model().variant(), variant);
}

// Only the two flags count: the picker's state and the generator are the screen's own business.
void TestTempCalDay::equality_data()
{
    QTest::addColumn<bool>("projectedA");
    QTest::addColumn<bool>("doubleA");
    QTest::addColumn<bool>("projectedB");
    QTest::addColumn<bool>("doubleB");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same flags") << true << false << true << false << true;
    QTest::newRow("same flags, both on") << true << true << true << true << true;
    QTest::newRow("projected differs") << true << false << false << false << false;
    QTest::newRow("pane differs") << true << false << true << true << false;
}

void TestTempCalDay::equality()
{
    QFETCH(bool, projectedA);
    QFETCH(bool, doubleA);
    QFETCH(bool, projectedB);
    QFETCH(bool, doubleB);
    QFETCH(bool, equal);
    // Only the second screen gets this generator and an open picker, so the two differ in both in
    // every row, even in those expected to be equal.
    TimeSlideShowGenerator other(AnalyticsDateRange::daily(), *m_fixture->clock);
    // Declared before the two screens so that it is destroyed after them. They then leave their
    // parent first; the other way round, the parent would delete objects that live on the stack.
    QWidget parent;
    TempCalDay a(context(), app().activityMenu(), {.datePickerShown = false, .flags = {projectedA, doubleA}},
                 &parent);
    TempCalDay b(context(), app().activityMenu(),
                 {.datePickerShown = true, .flags = {projectedB, doubleB}, .daySlideShow = &other}, &parent);
    QCOMPARE(a == b, equal);
    // Compared in both directions, since equality must not depend on which side a screen stands.
    QCOMPARE(b == a, equal);
}

// Whichever way the day changes, one calendar exists: the new day's, built afresh, while the page left shows
// the spinner.
void TestTempCalDay::oneCalendarAtATimeWhilePaging()
{
    TempCalDay& screen = show();
    // Looks at the whole widget tree rather than at calendar(), so a second calendar left on
    // another page is found as well. Every page but the selected one must hold a loader.
    const auto check = [&](const QDate& expected) {
        QCOMPARE(selected().date(), expected);
        const QList<NewCalendarViewContainer*> calendars = screen.findChildren<NewCalendarViewContainer*>();
        QCOMPARE(calendars.size(), 1);
        QCOMPARE(calendars.first()->model().date.toLocalTime().date(), expected);
        QVERIFY(calendars.first()->isVisible());
        int loaders = 0;
        for (SelectedPeriodPage* page : screen.pages()) {
            QCOMPARE(page->isSelected(), page->date() == selected());
            loaders += qobject_cast<CenteredActivityLoader*>(page->content()) ? 1 : 0;
        }
        QCOMPARE(loaders, screen.pages().size() - 1);
    };
    check(today());
    // A QPointer becomes null when its widget is destroyed, which lets step() see that the old
    // calendar is gone without touching freed memory.
    QPointer<NewCalendarViewContainer> before = screen.calendar();
    int builds = 0;
    const auto step = [&](const std::function<void()>& turn, const QDate& expected) {
        turn();
        // The old calendar is gone as soon as the day changes, before any animation ends.
        QVERIFY(!before);
        ++builds;
        settle();
        check(expected);
        before = screen.calendar();
    };
    // Four clicks go back to four days ago, six presses of Right go from there over today to two
    // days ahead, and one call returns to today: 4 + 6 + 1 is the 11 compared at the end.
    for (int i = 1; i <= 4; ++i)
        step([&] { click(screen.previousButton()); }, today().addDays(-i));
    for (int i = 3; i >= -2; --i)
        step([&] { key(Qt::Key_Right); }, today().addDays(-i));
    step([&] { screen.today(); }, today());
    QCOMPARE(builds, 11);
}

// The chevrons and the arrow keys step a day, the week strip selects its day; the pager follows the
// generator's page and the date button its text.
void TestTempCalDay::chevronsKeysAndWeekStrip_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("days");
    QTest::newRow("previous chevron") << u"previous"_qs << -1;
    QTest::newRow("next chevron") << u"next"_qs << 1;
    QTest::newRow("Left") << u"left"_qs << -1;
    QTest::newRow("Right") << u"right"_qs << 1;
    // Two days on is a Wednesday only because the fixture's clock starts on a Monday, which also
    // keeps that day within the week shown.
    QTest::newRow("week strip, Wednesday") << u"strip"_qs << 2;
}

void TestTempCalDay::chevronsKeysAndWeekStrip()
{
    QFETCH(QString, way);
    QFETCH(int, days);
    TempCalDay& screen = show();
    QCOMPARE(screen.dateButton()->props().width, AnalyticsButton::ANALYTICS_MENU_WIDTH);
    QCOMPARE(screen.dateButton()->props().title, context().services().analyticsMenu.dailyDateString());
    QCOMPARE(screen.dateButton()->titleText(), localizedString(u"$today"_qs));
    if (way == u"previous")
        click(screen.previousButton());
    else if (way == u"next")
        click(screen.nextButton());
    else if (way == u"left")
        key(Qt::Key_Left);
    else if (way == u"right")
        key(Qt::Key_Right);
    else
        click(screen.weekSelector()->dayItem(today().addDays(days).startOfDay())->button());
    settle();
    QCOMPARE(selected().date(), today().addDays(days));
    // indexOf() gives -1 for a day that is not among the items, so the index is checked before the
    // pager is compared with it.
    const qsizetype index = daySlideShow().items().indexOf(selected());
    QVERIFY(index >= 0);
    QCOMPARE(daySlideShow().page().index(), int(index));
    QCOMPARE(screen.pager()->currentIndex(), int(index));
    // The offset is the pager's place between pages, so a whole number equal to the index means
    // that the slide has ended.
    QCOMPARE(screen.pager()->offset(), qreal(index));
    QCOMPARE(screen.dateButton()->props().title, context().services().analyticsMenu.dailyDateString());
    QCOMPARE(screen.totalFocusHour()->date(), selected());
}

// The header counts the day's part of what is stored: a session over midnight with its share on each day, one
// starting at the next midnight not at all.
void TestTempCalDay::dayTotals_data()
{
    QTest::addColumn<QList<Stored>>("sessions");
    QTest::addColumn<QString>("mood");
    QTest::addColumn<QString>("focus");
    using T = SessionTaskType;
    QTest::newRow("none") << QList<Stored>{} << u"0 ↑ · 0 → · 0 ↓"_qs << u"0H 0MIN FOCUS"_qs;
    // The focus sum is 50 + 25 + 10 = 85 minutes, or 1H 25MIN. A focus ended early counts in it
    // and under the down arrow; the 15 minutes of rest count nowhere.
    QTest::newRow("one of each mood, a break") << QList<Stored>{{9 * 60, 50, T::fullFocus},
                                                                {11 * 60, 25, T::partialFocus},
                                                                {14 * 60, 10, T::endEarly},
                                                                {15 * 60, 15, T::rest}}
                                               << u"1 ↑ · 1 → · 1 ↓"_qs << u"1H 25MIN FOCUS"_qs;
    // Runs from 23:00 the day before to 00:30. Only the 30 minutes after midnight are summed, yet
    // the session still counts once in the mood.
    QTest::newRow("across the midnight before")
        << QList<Stored>{{-60, 90, T::fullFocus}} << u"1 ↑ · 0 → · 0 ↓"_qs << u"0H 30MIN FOCUS"_qs;
    // Runs from 23:00 to 01:00 of the next day, so one of its two hours belongs here.
    QTest::newRow("across the midnight after")
        << QList<Stored>{{23 * 60, 120, T::fullFocus}} << u"1 ↑ · 0 → · 0 ↓"_qs << u"1H 0MIN FOCUS"_qs;
    // Ending as the day starts, it belongs to the day before alone.
    QTest::newRow("ending at the midnight before")
        << QList<Stored>{{-60, 60, T::fullFocus}} << u"0 ↑ · 0 → · 0 ↓"_qs << u"0H 0MIN FOCUS"_qs;
    QTest::newRow("starting at the next midnight")
        << QList<Stored>{{24 * 60, 30, T::fullFocus}} << u"0 ↑ · 0 → · 0 ↓"_qs << u"0H 0MIN FOCUS"_qs;
}

void TestTempCalDay::dayTotals()
{
    QFETCH(QList<Stored>, sessions);
    QFETCH(QString, mood);
    QFETCH(QString, focus);
    const QDate day = today().addDays(-2);
    TempCalDay& screen = show();
    select(day);
    // Stored after the screen is up and the day selected, so the header has to take up changes in
    // the store, not just read it once when built.
    for (const Stored& session : sessions)
        store(day, session);
    TotalFocusHour* header = screen.totalFocusHour();
    // Retried because the change reaches the header through queued work. The mood is waited for,
    // and the focus text is then compared at once, so both must come from the same update.
    QTRY_COMPARE(header->moodText()->text(), mood);
    QCOMPARE(header->focusText()->text(), focus);
    QCOMPARE(header->moodText()->textStyle().size, 11.0);
    QCOMPARE(header->moodText()->textStyle().weight, ui::FontWeight::bold);
    QCOMPARE(header->moodText()->textStyle().color, DSDarkGray());
    QCOMPARE(header->focusText()->textStyle().color, DSBlack());
}

// A running focus is not counted; stored at its end, it is, without the screen being rebuilt.
void TestTempCalDay::runningSessionCountsOnceStored()
{
    TempCalDay& screen = show();
    StartSessionParams params;
    params.title = u"Write"_qs;
    params.skipBreathe = true;
    QVERIFY(app().sessionTimerService().startSession(params));
    advance(200ms);
    // Ten minutes of virtual time, a minute per step, during which the focus sum must stay at
    // zero.
    for (int i = 0; i < 10; ++i)
        advance(60s);
    TotalFocusHour* header = screen.totalFocusHour();
    QCOMPARE(header->focusText()->text(), u"0H 0MIN FOCUS"_qs);
    const QDateTime now = m_fixture->clock->now();
    // The test writes the ten minutes itself through the command service and does not stop the
    // timer. The header has to change on the stored session alone.
    QVERIFY(app().sessionTaskCommandService().addSession({.name = u"Write"_qs,
                                                          .startDate = now.addSecs(-600),
                                                          .endDate = now,
                                                          .type = SessionTaskType::fullFocus}));
    QTRY_COMPARE(header->focusText()->text(), u"0H 10MIN FOCUS"_qs);
    QCOMPARE(header->moodText()->text(), u"1 ↑ · 0 → · 0 ↓"_qs);
}

void TestTempCalDay::focusTextUpperCasedInTheUsersLanguage()
{
    TurkishFocus turkish;
    // Qt asks the translator installed last first, so this one wins over those from
    // initTestCase().
    QCoreApplication::installTranslator(&turkish);
    // A default-constructed QLocale takes the default of this moment, so it has to be made before
    // the next line changes that default.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    TempCalDay& screen = show();
    const QString focus = screen.totalFocusHour()->focusText()->text();
    // Locale and translator are put back before the comparison. A failing QCOMPARE returns at once
    // and would otherwise leave Turkish on for the tests that follow.
    QLocale::setDefault(before);
    QCoreApplication::removeTranslator(&turkish);
    QCOMPARE(focus, u"0H 0MİN DİKKAT"_qs);
}

// The days the clocks change are 23 and 25 hours long; each shows its own day, its calendar and its sums.
void TestTempCalDay::daysWhoseClocksChange_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("focus");
    // 01:00 to 04:00 on the wall clock.
    QTest::newRow("spring forward") << QDate(2024, 3, 31) << u"2H 0MIN FOCUS"_qs;
    // 02:00 to 03:00 happens twice on this day, so three hours on the clock are four in length. In
    // spring that hour is skipped and the same span lasts two.
    QTest::newRow("fall back") << QDate(2024, 10, 27) << u"4H 0MIN FOCUS"_qs;
}

void TestTempCalDay::daysWhoseClocksChange()
{
    QFETCH(QDate, day);
    QFETCH(QString, focus);
    TempCalDay& screen = show();
    // An hour after midnight is 01:00 on both days, as the clocks change later in the night. The
    // end is given as a wall-clock time, which leaves the length to the calendar.
    const QDateTime start = day.startOfDay().addSecs(3600);
    const QDateTime end(day, QTime(4, 0));
    QVERIFY(app().sessionTaskCommandService().addSession(
        {.name = u"Night"_qs, .startDate = start, .endDate = end, .type = SessionTaskType::fullFocus}));
    // Starts on the eve and steps in with the chevron, so the changed day is reached by paging and
    // not set directly.
    select(day.addDays(-1));
    click(screen.nextButton());
    settle();
    QCOMPARE(selected().date(), day);
    // Compared as a full date and time: the right date with an hour's shift would pass the line
    // above but fail here.
    QCOMPARE(selected(), day.startOfDay());
    QCOMPARE(screen.calendar()->model().date.date(), day);
    QTRY_COMPARE(screen.totalFocusHour()->focusText()->text(), focus);
    const DayWindow window = dayWindowOf(selected());
    QCOMPARE(window.end.date(), day.addDays(1));
    QCOMPARE(window.end.time(), QTime(0, 0));
    // Leaving the day is the harder step. Adding a fixed 24 hours to midnight would give 01:00 on
    // 1 April in spring, and 23:00 of the same 27 October in autumn.
    click(screen.nextButton());
    settle();
    QCOMPARE(selected().date(), day.addDays(1));
    QCOMPARE(screen.totalFocusHour()->focusText()->text(), u"0H 0MIN FOCUS"_qs);
}

// The plain single day: its bounds, one pane on the analytics page that never draws projected blocks, equal
// to another of the same day.
void TestTempCalDay::calendarDayView()
{
    // Declared first so that it outlives the views, which are children of it but live on the
    // stack.
    QWidget parent;
    // Noon on the day the clocks go forward: the view has to bring it down to midnight, and its
    // day must be 23 hours long, not 24.
    const QDateTime noon(QDate(2024, 3, 31), QTime(12, 0));
    CalendarDayView view(context(), noon, false, true, &parent);
    QCOMPARE(view.today(), QDate(2024, 3, 31).startOfDay());
    QCOMPARE(view.tomorrow(), QDate(2024, 4, 1).startOfDay());
    QCOMPARE(view.today().secsTo(view.tomorrow()), 23 * 3600);
    QCOMPARE(view.calendar()->model().showProjectedSession, false);
    QVERIFY(view.calendar()->model().componentPosition == ComponentPosition::AnalyticsPage);
    // Three hours later on the same date and with both flags reversed, yet equal: neither the time
    // of day nor the flags count in the comparison.
    CalendarDayView sameDay(context(), noon.addSecs(3 * 3600), true, false, &parent);
    CalendarDayView nextDay(context(), noon.addDays(1), false, true, &parent);
    QVERIFY(view == sameDay);
    QVERIFY(!(view == nextDay));
    view.resize(400, 600);
    const QImage image = grabView(view, ui::Appearance::light);
    QVERIFY(coveredPixels(image) > 0);
    saveScreenshot(view, u"calendar-day-view"_qs);
}

void TestTempCalDay::screenshots_data()
{
    QTest::addColumn<QString>("shot");
    QTest::addColumn<ui::Appearance>("appearance");
    // Three shots in two appearances give six rows. QTest copies the row's name, so the temporary
    // string behind qPrintable() need not last.
    for (const QString& shot : {u"today"_qs, u"another-day"_qs, u"picker-open"_qs})
        for (const auto& [name, appearance] :
             {std::pair{u"light"_qs, ui::Appearance::light}, std::pair{u"dark"_qs, ui::Appearance::dark}})
            QTest::newRow(qPrintable(shot + u' ' + name)) << shot << appearance;
}

void TestTempCalDay::screenshots()
{
    QFETCH(QString, shot);
    QFETCH(ui::Appearance, appearance);
    // Set up before the screen is built, so that it can gather warnings from the whole test; the
    // last line expects none.
    PainterWarnings warnings;
    const QDate day = shot == u"today" ? today() : today().addDays(-2);
    // Stored before show(), unlike in dayTotals(), so the sessions are there when the calendar is
    // first built. They run 9:00 to 9:50, 10:05 to 10:30 and 8:00 to 8:15.
    store(day, {9 * 60, 50, SessionTaskType::fullFocus});
    store(day, {10 * 60 + 5, 25, SessionTaskType::partialFocus});
    store(day, {8 * 60, 15, SessionTaskType::rest});
    TempCalDay& screen = show({}, {520, 760});
    select(day);
    if (shot == u"picker-open") {
        click(screen.dateButton());
        settle();
        QVERIFY(screen.datePicker());
    }
    const QImage image = grabView(*m_window, appearance);
    saveScreenshot(*m_window, shot);
    QVERIFY(coveredPixels(image) > 0);
    // The date button is 200 wide and centred between the chevrons.
    QCOMPARE(screen.dateButton()->width(), 200);
    // Takes the left edge of the previous chevron and the right edge of the next one in the
    // screen's coordinates. The row is centred when the gaps outside them match; one pixel is
    // allowed for rounding.
    const QPoint previous = screen.previousButton()->mapTo(&screen, QPoint());
    const QPoint next = screen.nextButton()->mapTo(&screen, QPoint(screen.nextButton()->width(), 0));
    QVERIFY(qAbs(previous.x() - (screen.width() - next.x())) <= 1);
    // The add button sits 24 from the right edge, above the selector's spacing.
    const QPoint add = screen.addButton()->mapTo(&screen, QPoint(screen.addButton()->width(), 0));
    // The point is the button's right edge, so in a screen 520 wide it lies at 496.
    QCOMPARE(add.x(), screen.width() - 24);
    QCOMPARE(warnings.take(), QStringList());
}

int main(int argc, char** argv)
{
    // The zone must be in the environment before anything asks for local time, and tzset() makes
    // the C library read it again. In a zone without clock changes, or with other dates for them,
    // the spring and autumn rows would fail.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // Called before the application is created, so the screen's size does not depend on the
    // machine running the tests.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestTempCalDay test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_tempcalday.moc"
