/*
 * Drives the idle screen with simulated keys, clicks and dial drags inside a complete app, then
 * checks the model, the session state and the usage events that result. A fresh fixture is made
 * for each test; the test sets what the screen must find when it opens, calls build() to show an
 * IdleView, acts, and reads the outcome. Time belongs to the fixture: delayed starts, throttled
 * drags and minute changes happen when a test advances the scheduler, which also moves the clock.
 * Usage events are read from the fixture's call trace, counted from the point build() marked.
 */
#include "AppFixture.h"
#include "DialPointer.h"
#include "app/account/AuthMachineService.h"
#include "app/design/AppTheme.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/FeatureFlagManager.h"
#include "app/input/DurationSuggestionBoxVariant.h"
#include "app/main/IdleViewModel.h"
#include "app/model/date/DateFormatter.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskCommandService.h"
#include "gui/design/BasePillText.h"
#include "gui/design/FocusAwareTextField.h"
#include "gui/design/MainButton.h"
#include "gui/design/NativeTextField.h"
#include "gui/design/ViewFixtures.h"
#include "gui/input/TaskSuggestionInputView.h"
#include "gui/main/DumbTimerView.h"
#include "gui/main/IdleDurationCard.h"
#include "gui/main/IdleView.h"
#include "gui/main/SessionIndicator.h"
#include "gui/main/TimerView.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

class TestIdleView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void init();
    void cleanup();

    void commandReturnStartsFocusThroughBreathe();
    // Qt Test calls a slot ending in _data first to fill a table, then runs the slot of the same
    // name once per row, with init() and cleanup() around each row.
    void triggersRecordTheirSource_data();
    void triggersRecordTheirSource();
    void breakStartsARest();
    void refusedStartRecordsNothing();
    void zeroSecondsDisablesOnlyTheButton();
    void timesFollowTheClockWithoutSeconds();
    void stepsByFiveMinutes_data();
    void stepsByFiveMinutes();
    void typedDurations_data();
    void typedDurations();
    void dragIsThrottledAndShowsTheCard();
    void categoryListPicksTheCategory_data();
    void categoryListPicksTheCategory();
    void intentionFieldGivesShortcutsBackWhenDestroyed();
    void loginExpiredShowsTheLoginButton();
    void todoFlagRemovesTheMinimiseRow();
    void minimiseButtonFlipsTheWindowForm();
    void indicatorCountsTodayAcrossMidnight();
    void timesAreShortTimesOfDay();
    void screenshots();

private:
    // These accessors dereference what init() and build() set up, so view() may be used only after
    // build().
    App& app() { return *m_fixture->app; }
    IdleViewModel& model() { return app().idleViewModel(); }
    AppState& appState() { return *app().appState(); }
    IdleView& view() { return *m_view; }
    // May run again within one test once m_window has been reset; the app and its stored state
    // then carry over to the new screen.
    void build();
    QStringList usage() const;
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers);

    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<QWidget> m_window;
    // Not owned: the window deletes the view as its child, so the pointer holds good only while
    // m_window lives.
    IdleView* m_view = nullptr;
    int m_tracedBefore = 0; // the app's own events before the screen was shown
};

// A failed check here makes Qt Test skip the test function, so each test can rely on starting from
// an idle session machine.
void TestIdleView::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
    QVERIFY(app().sessionMachine().state() == SessionState::idle);
}

void TestIdleView::cleanup()
{
    // The window goes first because the view inside it was built on the app's view context, which
    // the fixture owns.
    m_window.reset();
    m_fixture.reset();
}

void TestIdleView::build()
{
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new IdleView(app().viewContext(), true);
    // Adding the view to the layout makes the window its parent and owner.
    layout->addWidget(m_view);
    m_window->resize(480, 760);
    // Taken after the view is constructed but before it is shown: events from app start and from
    // construction are left out, while those caused by showing count.
    m_tracedBefore = int(m_fixture->trace.calls.size());
    QVERIFY(showActive(*m_window));
    ui::flush();
}

// Returns the names of the usage events since build(), in order. The prefix "usage:" is six
// characters long, so "usage:StartSession" gives "StartSession". Initialisation calls are dropped,
// as they are not something the user did.
QStringList TestIdleView::usage() const
{
    QStringList events;
    for (const QString& call : m_fixture->trace.calls.mid(m_tracedBefore)) {
        if (call.startsWith(u"usage:") && call != u"usage:initialize 30" &&
            !call.startsWith(u"usage:initialize"))
            events << call.mid(6);
    }
    return events;
}

// The key goes to the window and not to a particular field, so it tests the shortcuts of the whole
// screen. The flush lets pending interface updates land before the caller checks anything.
void TestIdleView::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_window.get(), key, modifiers);
    ui::flush();
}

void TestIdleView::commandReturnStartsFocusThroughBreathe()
{
    build();
    model().setTaskName(u"Write the report"_qs);
    key(Qt::Key_Return, Qt::ControlModifier);
    // The event is recorded at the key press, before the delayed start has run.
    QCOMPARE(usage(), QStringList{u"StartSession"_qs});
    QCOMPARE(m_fixture->usage->lastProperties.value(u"source"_qs).toString(), u"IdleViewKeyboardShortcut"_qs);
    // The start is checked at once and run 0.2 s later.
    QVERIFY(app().sessionMachine().state() == SessionState::idle);
    m_fixture->scheduler->advance(200ms);
    QVERIFY(app().sessionMachine().state() == SessionState::breathe);
}

void TestIdleView::triggersRecordTheirSource_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("source");
    QTest::newRow("start button") << "button"
                                  << "IdleViewStartButton";
    QTest::newRow("Ctrl+Return") << "shortcut"
                                 << "IdleViewKeyboardShortcut";
    // Return in the field reports the same source as Ctrl+Return, so the two cannot be told apart
    // in the recorded events.
    QTest::newRow("Return in the intention field") << "field"
                                                   << "IdleViewKeyboardShortcut";
    QTest::newRow("release of the dial") << "dial"
                                         << "IdleViewRotatingHand";
}

void TestIdleView::triggersRecordTheirSource()
{
    QFETCH(QString, trigger);
    // Needed by the dial row, where releasing the hand must start the session; the other rows run
    // with it on as well.
    appState().setAutoStartFocusOnDragEnd(true);
    // Snapping to five minutes makes the dial row's result exact: bearing 181 is 181 / 360 * 3600
    // = 1810 seconds, which becomes 1800.
    appState().setSnapTimerMinuteOnDragChange(5);
    build();
    if (trigger == u"button") {
        QTest::mouseClick(view().startButton(), Qt::LeftButton, {}, view().startButton()->rect().center());
    } else if (trigger == u"shortcut") {
        key(Qt::Key_Return, Qt::ControlModifier);
    } else if (trigger == u"field") {
        appState().setShowTaskSuggestionInput(true);
        ui::flush();
        auto* input = qobject_cast<TaskSuggestionInputView*>(view().intentionInput());
        QVERIFY(input);
        // Focus may arrive through the event loop, so this waits for it; typing earlier could lose
        // characters.
        QTRY_VERIFY(input->field()->textField()->hasFocus());
        QTest::keyClicks(input->field()->textField(), u"Plan"_qs);
        QTest::keyClick(input->field()->textField(), Qt::Key_Return);
        QCOMPARE(model().taskName(), u"Plan"_qs);
    } else {
        TimerView& face = *view().dial()->timerView();
        // The press must land on the hand. 1500 of 3600 seconds is 150 degrees clockwise from the
        // top, which at radius 80 is about 40 to the right and 69 down, since y grows downwards in
        // a widget.
        const QPoint hand = face.faceCentre().toPoint() + QPoint(int(80 * std::sin(2 * M_PI * 1500 / 3600)),
                                                                 int(-80 * std::cos(2 * M_PI * 1500 / 3600)));
        QTest::mousePress(&face, Qt::LeftButton, {}, hand);
        QTest::mouseMove(&face, atBearing(face, 160));
        // Waits out the drag throttle so the value reaches the model. Without the second wait, the
        // last bearing would still be held at the release and would be dropped.
        m_fixture->scheduler->advance(250ms);
        QTest::mouseMove(&face, atBearing(face, 181));
        m_fixture->scheduler->advance(250ms);
        QTest::mouseRelease(&face, Qt::LeftButton, {}, atBearing(face, 181));
    }
    // Comparing the whole list also catches a trigger that submits twice.
    QCOMPARE(usage(), QStringList{u"StartSession"_qs});
    QTEST(m_fixture->usage->lastProperties.value(u"source"_qs).toString(), "source");
    m_fixture->scheduler->advance(200ms);
    QVERIFY(app().sessionMachine().state() == SessionState::breathe);
    // The session must run for the dragged duration, not for the one the screen opened with.
    if (trigger == u"dial")
        QCOMPARE(app().sessionMachine().countdownTimer().totalSecond(), 1800.0);
}

void TestIdleView::breakStartsARest()
{
    build();
    model().updateTotalSecond(600, BaseType::rest);
    ui::flush();
    QCOMPARE(view().startButton()->caption(), u"$start_rest"_qs);
    QVERIFY(view().startButton()->isVisible());
    // The same shortcut starts a focus or a break; the model's type decides which, and with it the
    // event name.
    key(Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(usage(), QStringList{u"TakeABreak"_qs});
    m_fixture->scheduler->advance(200ms);
    // A break goes straight to rest, with no breathe state before it as a focus has.
    QVERIFY(app().sessionMachine().state() == SessionState::rest);
    QCOMPARE(app().sessionMachine().countdownTimer().totalSecond(), 600.0);
}

void TestIdleView::refusedStartRecordsNothing()
{
    build();
    // Calls the handler directly, so a refusal has to come from the submit path itself and not
    // from a disabled button.
    view().handleSubmit(IdleView::Source::IdleViewStartButton);
    m_fixture->scheduler->advance(200ms);
    QVERIFY(app().sessionMachine().state() == SessionState::breathe);
    // A focus cannot start while one is under way: nothing is recorded, nothing changes.
    view().handleSubmit(IdleView::Source::IdleViewStartButton);
    // The five-minute step is refused too: accepted, it would add an IncrementSessionBy event to
    // the list checked next.
    view().incrementBy5();
    QCOMPARE(usage(), QStringList{u"StartSession"_qs});
    QVERIFY(app().sessionMachine().state() == SessionState::breathe);
}

void TestIdleView::zeroSecondsDisablesOnlyTheButton()
{
    build();
    model().updateTotalSecond(0, BaseType::session);
    ui::flush();
    QVERIFY(view().startButton()->isDisabled());
    // A disabled widget ignores the click, so no event may appear.
    QTest::mouseClick(view().startButton(), Qt::LeftButton, {}, view().startButton()->rect().center());
    QVERIFY(usage().isEmpty());
    // The shortcut does not go through the button, so it still submits with zero seconds on the
    // dial.
    key(Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(usage(), QStringList{u"StartSession"_qs});
}

// Both times of the pill in the short time style, no seconds, and moved on at each new minute while shown.
void TestIdleView::timesFollowTheClockWithoutSeconds()
{
    // Opens the screen in the middle of a minute. The fixture's clock starts on a whole minute, so
    // this leaves it at second 49; ten seconds more is second 59, and one more is the next minute.
    m_fixture->scheduler->advance(45min + 49s);
    model().updateTotalSecond(1500, BaseType::session);
    build();
    // Reads the clock at each call, so one lambda gives the right text for every later moment. The
    // end is 1500 seconds, or 25 minutes, after now.
    const auto expected = [this]() -> QString {
        const QDateTime now = m_fixture->clock->now();
        return localizedStringTime(now) + u" → "_qs + localizedStringTime(now.addSecs(1500));
    };
    // Matches a time that carries seconds, such as 1:07:42, but not 1:07.
    const QRegularExpression withSeconds(u"\\d:\\d\\d:\\d\\d"_qs);
    const QString first = view().timesPill()->props().text;
    QCOMPARE(first, expected());
    QVERIFY2(!withSeconds.match(first).hasMatch(), qPrintable(first));

    m_fixture->scheduler->advance(10s); // still the same minute
    QCOMPARE(view().timesPill()->props().text, first);
    m_fixture->scheduler->advance(1s); // the next one
    QCOMPARE(m_fixture->clock->now().time().second(), 0);
    QCOMPARE(view().timesPill()->props().text, expected());
    QVERIFY(view().timesPill()->props().text != first);
    // Crosses two more minute changes, which fails if the refresh runs once and is not scheduled
    // again.
    m_fixture->scheduler->advance(2min);
    QCOMPARE(view().timesPill()->props().text, expected());

    // Hidden, it asks for no more turns; shown again, it is current at once.
    m_window->hide();
    const QString hidden = view().timesPill()->props().text;
    // Three minutes pass while hidden, so the text is out of date by then and the check after
    // show() proves a real refresh.
    m_fixture->scheduler->advance(3min);
    QCOMPARE(view().timesPill()->props().text, hidden);
    m_window->show();
    QCOMPARE(view().timesPill()->props().text, expected());
}

void TestIdleView::stepsByFiveMinutes_data()
{
    QTest::addColumn<qint64>("before");
    QTest::addColumn<bool>("beforeIsBreak");
    QTest::addColumn<bool>("up");
    QTest::addColumn<qint64>("after");
    QTest::addColumn<bool>("afterIsBreak");
    QTest::addColumn<QString>("event");
    // Focus and break lie on one line with zero between them: up moves towards longer focus, down
    // towards longer break. So a focus of 0 stepped down is a break of 300, and a break of 600
    // stepped down is 900. In these rows the event name follows the direction, not the type before
    // the step.
    QTest::newRow("focus up") << qint64(1500) << false << true << qint64(1800) << false
                              << "IncrementSessionBy";
    QTest::newRow("focus 0 down becomes a break")
        << qint64(0) << false << false << qint64(300) << true << "DecrementBreakBy";
    QTest::newRow("break down lengthens it")
        << qint64(600) << true << false << qint64(900) << true << "DecrementBreakBy";
    QTest::newRow("break 0 up becomes a focus")
        << qint64(0) << true << true << qint64(300) << false << "IncrementSessionBy";
}

void TestIdleView::stepsByFiveMinutes()
{
    QFETCH(qint64, before);
    QFETCH(bool, beforeIsBreak);
    QFETCH(bool, up);
    QFETCH(bool, afterIsBreak);
    build();
    model().updateTotalSecond(before, beforeIsBreak ? BaseType::rest : BaseType::session);
    // Shift is sent along because the greater and less signs are shifted characters on common
    // keyboard layouts.
    key(up ? Qt::Key_Greater : Qt::Key_Less, Qt::ControlModifier | Qt::ShiftModifier);
    QTEST(model().totalSecond(), "after");
    QCOMPARE(model().type(), afterIsBreak ? BaseType::rest : BaseType::session);
    QCOMPARE(usage().size(), 1);
    QTEST(usage().first(), "event");
    // Compares the whole map, so an extra property fails as well. The step is reported as a
    // positive 5 in both directions.
    QCOMPARE(m_fixture->usage->lastProperties,
             (QVariantMap{{u"minutes"_qs, 5}, {u"source"_qs, u"IdleViewKeyboardShortcut"_qs}}));
}

void TestIdleView::typedDurations_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("amount");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<bool>("isBreak");
    using C = DurationSuggestionBoxVariant::Case;
    // Fractions count down to the second: 0.75 * 60 = 45, and 25.9 minutes further down gives
    // 1554.
    QTest::newRow("break of 0.75 minutes") << int(C::BreakMinute) << 0.75 << qint64(45) << true;
    QTest::newRow("2 hours of focus") << int(C::SessionHour) << 2.0 << qint64(7200) << false;
    QTest::newRow("1.5 hours of focus") << int(C::SessionHour) << 1.5 << qint64(5400) << false;
    QTest::newRow("break of 2 hours") << int(C::BreakHour) << 2.0 << qint64(7200) << true;
    QTest::newRow("25 minutes") << int(C::SessionMinute) << 25.9 << qint64(1554) << false;
    // Past 64 bits: ignored, the duration stays.
    QTest::newRow("beyond 64 bits") << int(C::SessionHour) << 1e300 << qint64(1500) << false;
    // Multiplied back by 60 this is 9.3e18 seconds, just above the 64-bit limit of about 9.22e18.
    // Converting such a double to an integer is undefined in C++, so the range has to be checked
    // on the double first.
    QTest::newRow("just past 64 bits") << int(C::SessionMinute) << 9.3e18 / 60 << qint64(1500) << false;
    // An ignored break must leave the type alone too, hence a focus is expected here although a
    // break was typed.
    QTest::newRow("infinite") << int(C::BreakMinute) << std::numeric_limits<double>::infinity()
                              << qint64(1500) << false;
}

void TestIdleView::typedDurations()
{
    QFETCH(int, kind);
    QFETCH(double, amount);
    QFETCH(bool, isBreak);
    build();
    // A known starting value, which the ignored rows must still find afterwards.
    model().updateTotalSecond(1500, BaseType::session);
    view().onSetTypingDuration(
        DurationSuggestionBoxVariant(DurationSuggestionBoxVariant::Case(kind), amount));
    QTEST(model().totalSecond(), "seconds");
    QCOMPARE(model().type(), isBreak ? BaseType::rest : BaseType::session);
}

void TestIdleView::dragIsThrottledAndShowsTheCard()
{
    // With one-minute snapping, 30 degrees is five minutes, so the bearings used here fall on
    // exact values: 30, 60 and 90 give 300, 600 and 900 seconds.
    appState().setSnapTimerMinuteOnDragChange(1);
    build();
    // At zero the hand points straight up, which is why the press 70 above the centre catches it.
    model().updateTotalSecond(0, BaseType::session);
    ui::flush();
    QCOMPARE(view().cardOffset(), IdleView::cardHiddenOffset);
    TimerView& face = *view().dial()->timerView();
    QTest::mousePress(&face, Qt::LeftButton, {}, face.faceCentre().toPoint() + QPoint(0, -70));
    // Several moves within one throttle interval: the first goes through, the latest follows at its end.
    QTest::mouseMove(&face, atBearing(face, 30));
    QTest::mouseMove(&face, atBearing(face, 60));
    QTest::mouseMove(&face, atBearing(face, 90));
    QVERIFY(model().isDragging());
    const qint64 first = model().totalSecond();
    // Either value shows the throttle at work; 600 or 900 would mean that a later move got through
    // before the interval ended.
    QVERIFY2(first == 300 || first == 0, qPrintable(QString::number(first)));
    m_fixture->scheduler->advance(200ms);
    QCOMPARE(model().totalSecond(), 900);
    // Gives the card time to finish sliding before its offset is compared.
    m_fixture->scheduler->advance(1s);
    QCOMPARE(view().cardOffset(), IdleView::cardDraggingOffset);
    QCOMPARE(view().durationCard()->clock()->text(), u"15:00"_qs);
    saveScreenshot(*m_window, u"dragging"_qs);
    // A value still held when the drag ends is dropped.
    QTest::mouseMove(&face, atBearing(face, 120));
    QTest::mouseMove(&face, atBearing(face, 150));
    // Bearings 120 and 150 stand for 1200 and 1500 seconds. The release comes before the scheduler
    // moves again, so neither reaches the model and 900 stays.
    QTest::mouseRelease(&face, Qt::LeftButton, {}, atBearing(face, 150));
    m_fixture->scheduler->advance(1s);
    QCOMPARE(model().totalSecond(), 900);
    QVERIFY(!model().isDragging());
    QCOMPARE(view().cardOffset(), IdleView::cardHiddenOffset);
    QVERIFY(usage().isEmpty()); // no automatic start unless switched on
}

void TestIdleView::categoryListPicksTheCategory_data()
{
    QTest::addColumn<bool>("focusIntention");
    QTest::newRow("focus the intention after") << true;
    QTest::newRow("category only") << false;
}

void TestIdleView::categoryListPicksTheCategory()
{
    QFETCH(bool, focusIntention);
    appState().setAutomaticallyFocusOnIntentionFieldWhenChoosingCategory(focusIntention);
    build();
    QVERIFY(view().projectTag()->isVisible());
    key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // A copy of the sheet, so its payload stays valid even if running the action changes the app's
    // current sheet.
    const std::optional<SheetType> sheet = appState().sheet();
    QVERIFY(sheet && sheet->kind() == SheetType::Kind::projectList);
    const QList<Project> projects = app().projectService().activeProjects();
    QVERIFY(!projects.isEmpty());
    const Project chosen = projects.last();
    // Calls the sheet's action as a choice in the list would, without showing the list itself.
    sheet->payload<SheetType::ProjectList>()->action(chosen);
    QCOMPARE(app().projectService().activeProject(), chosen);
    // The category changes in both rows; only the opening of the intention field depends on the
    // setting.
    QCOMPARE(appState().showTaskSuggestionInput(), focusIntention);
}

void TestIdleView::intentionFieldGivesShortcutsBackWhenDestroyed()
{
    build();
    appState().setShowTaskSuggestionInput(true);
    ui::flush();
    auto* input = qobject_cast<TaskSuggestionInputView*>(view().intentionInput());
    QTRY_VERIFY(input->field()->textField()->hasFocus());
    // While the field has the keyboard the screen's shortcuts are off, so typed text cannot
    // trigger them.
    QVERIFY(appState().temporarilyDisableKeyboardShortcut());
    // Escape leaves the field, one turn after the key, and gives the keys back.
    QTest::keyClick(input->field()->textField(), Qt::Key_Escape);
    // Runs what is already due without moving time on, enough for a step that was put off by one
    // turn.
    m_fixture->scheduler->runDue();
    QVERIFY(!input->field()->textField()->hasFocus());
    QVERIFY(!appState().temporarilyDisableKeyboardShortcut());
    QVERIFY(!appState().showTaskSuggestionInput());
    appState().setShowTaskSuggestionInput(true);
    ui::flush();
    // The field must hold the keyboard again before the view is deleted, or the last check would
    // pass without testing anything.
    QTRY_VERIFY(appState().temporarilyDisableKeyboardShortcut());
    // The screen goes while the field has the keyboard (a start from Return does this).
    m_view = nullptr;
    delete m_window->findChild<IdleView*>();
    QVERIFY(!appState().temporarilyDisableKeyboardShortcut());
}

void TestIdleView::loginExpiredShowsTheLoginButton()
{
    build();
    QVERIFY(!view().loginExpired()->isVisible());
    app().authMachineService().setState(accountIn(AuthState::loggedInExpired));
    // Checked with no flush or scheduler step in between: the view must react to the state change
    // at once.
    QVERIFY(view().loginExpired()->isVisible());
    saveScreenshot(*m_window, u"login-expired"_qs);
    auto* login = view().loginExpired()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(login);
    const QList<QWidget*> children = view().loginExpired()->findChildren<QWidget*>();
    // The button is taken to be the last widget found inside the container, so adding another
    // after it would send the click elsewhere.
    QWidget* button = children.last();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QCOMPARE(appState().activeMenu(), MainMenuSelector::Account());
    app().authMachineService().setState(accountIn(AuthState::loggedIn));
    QVERIFY(!view().loginExpired()->isVisible());
}

void TestIdleView::todoFlagRemovesTheMinimiseRow()
{
    build();
    QVERIFY(view().minimizeRow());
    // The old screen goes before the flag is saved; the second build() then makes a new view in
    // the same app, which picks the flag up.
    m_window.reset();
    FeatureFlagManager::featureFlagRepository(Defaults::standard())
        ->save({{FeatureFlagManager::SHOW_INTENTION_LIST, u"TRUE"_qs}});
    build();
    // The row must not exist at all, rather than being hidden.
    QVERIFY(!view().minimizeRow());
}

void TestIdleView::minimiseButtonFlipsTheWindowForm()
{
    build();
    QWidget* button = view().minimizeRow()->findChild<QWidget*>();
    QVERIFY(button);
    // The search returns the first child widget of the row; the size confirms that this is the
    // button.
    QCOMPARE(button->size(), QSize(28, 28));
    // The window form switch ends by giving the keys back: the click reached the mini player's model. Its tip
    // is read, so the click is the button's own.
    appState().setTutorialItem({{TutorialItemKey::miniPlayer, true}});
    // Raised by hand so that its fall back to false can be put down to the click.
    appState().setTemporarilyDisableKeyboardShortcut(true);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QVERIFY(!appState().temporarilyDisableKeyboardShortcut());
}

void TestIdleView::indicatorCountsTodayAcrossMidnight()
{
    const QDateTime now = m_fixture->clock->now();
    const QDateTime midnight(now.date(), QTime(0, 0));
    const auto add = [&](QDateTime start, QDateTime end, SessionTaskType type) {
        app().sessionTaskCommandService().addSession(
            {.name = u"Work"_qs, .startDate = start, .endDate = end, .type = type});
    };
    // The target sets how many marks the indicator draws, which is why four types are compared
    // below.
    app().sessionMachine().setDailyStreakTarget(4);
    build();
    SessionIndicatorContainer& container = *view().sessionIndicator();
    // Runs from 23:30 yesterday to 00:20 today: a session that began before midnight but ended
    // after it belongs to today.
    add(midnight.addSecs(-30 * 60), midnight.addSecs(20 * 60), SessionTaskType::fullFocus); // counts
    add(midnight.addSecs(-2 * 3600), midnight.addSecs(-60), SessionTaskType::fullFocus);    // yesterday
    add(midnight.addSecs(3600), midnight.addSecs(3600 + 1500), SessionTaskType::pause);     // counts
    add(midnight.addSecs(7200), midnight.addSecs(7200 + 300), SessionTaskType::rest);       // a break
    // Waits for the added sessions to reach the indicator. Of the four, the one wholly in
    // yesterday and the break are left out, so two marks of four are done.
    QTRY_COMPARE(container.totalSession(), 2);
    using T = IndicatorType;
    QCOMPARE(container.indicator()->types(), (QList<T>{T::done, T::done, T::base, T::base}));

    // Past midnight the count starts again.
    m_fixture->clock->set(midnight.addDays(1).addSecs(-1));
    m_fixture->scheduler->advance(2s);
    QCOMPARE(container.totalSession(), 0);
    // A session ended early counts as well, and shows that counting goes on after the reset.
    add(midnight.addDays(1).addSecs(60), midnight.addDays(1).addSecs(600), SessionTaskType::endEarly);
    QTRY_COMPARE(container.totalSession(), 1);
}

// The start and end under the dial and on the duration card read as the running screens' times do: the short
// time of day, without seconds.
void TestIdleView::timesAreShortTimesOfDay()
{
    // An afternoon time with seconds other than zero, so both the PM form and any stray seconds
    // would show. With the 25 minutes the screen opens with, 13:07:42 ends at 13:32:42, shown as
    // 1:32 PM.
    m_fixture->clock->set(QDateTime(m_fixture->clock->now().date().addDays(1), QTime(13, 7, 42)));
    build();
    // ICU puts a narrow no-break space before PM.
    const auto plain = [](QString text) { return text.replace(QChar(0x202f), u' '); };
    QCOMPARE(plain(view().timesPill()->props().text), u"1:07 PM → 1:32 PM"_qs);
    QCOMPARE(plain(view().durationCard()->startTime()->text()), u"1:07 PM"_qs);
    QCOMPARE(plain(view().durationCard()->endTime()->text()), u"1:32 PM"_qs);
}

void TestIdleView::screenshots()
{
    for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
        // The theme is set before build(), so the new screen opens in it.
        app().appTheme().setCurrentTheme(appearance == ui::Appearance::dark ? KairuTheme::dark
                                                                            : KairuTheme::light);
        build();
        model().setTaskName(QString());
        model().updateTotalSecond(1500, BaseType::session);
        // Lets transitions finish, so the picture shows the settled screen. The same wait after
        // the change to a break is what brings the saturation to 0.
        m_fixture->scheduler->advance(1s);
        saveScreenshot(*m_window, u"focus"_qs);
        model().updateTotalSecond(600, BaseType::rest);
        m_fixture->scheduler->advance(1s);
        QCOMPARE(view().saturation(), 0.0);
        saveScreenshot(*m_window, u"break"_qs);
        // Removes this screen before the next theme is set and the next one is built in the same
        // app.
        m_window.reset();
    }
}

// Written out instead of using QTEST_MAIN because the order matters: Qt chooses its platform while
// the application object is constructed, so the offscreen screens must be set up before that.
int main(int argc, char** argv)
{
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestIdleView test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_idleview.moc"
