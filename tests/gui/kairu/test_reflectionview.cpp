/*
 * Drives the reflection form on a virtual clock and checks when it submits itself, what it writes
 * to the engine and what ends up in the stored session. Before each test, init() builds an
 * application, runs a ten-minute free session and takes a break, which leaves the engine in
 * session_reflect. A test then sets its preferences, calls build() to show the form, and moves
 * time with the fixture's scheduler. Form, date model and application share the reflection model
 * and the engine, so edits made from outside the form count as much as typed ones. The deadline
 * itself is too early for a submission: it comes on the next one-second tick, which is why many
 * checks advance to the deadline and then one second more.
 */
#include "AppFixture.h"
#include "app/design/AppTheme.h"
#include "app/design/Constant.h"
#include "app/engine/SessionEventParams.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/main/DatePickerModel.h"
#include "app/main/MiniPlayerViewModel.h"
#include "app/main/types/MainModalType.h"
#include "app/main/types/SheetType.h"
#include "app/model/todo/TodoStruct.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectCommandService.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskQueryService.h"
#include "app/todo/ReflectionViewModel.h"
#include "gui/design/ExpandingSlot.h"
#include "gui/design/FormItem.h"
#include "gui/design/MainButton.h"
#include "gui/design/TextArea.h"
#include "gui/design/ViewFixtures.h"
#include "gui/design/XButton.h"
#include "gui/main/DurationFormEditor.h"
#include "gui/main/PauseEditor.h"
#include "gui/shell/ViewContext.h"
#include "gui/todo/MoodEmoji.h"
#include "gui/todo/MoodEmojiPicker.h"
#include "gui/todo/ReflectionTimerRemainingView.h"
#include "gui/todo/ReflectionView.h"
#include "gui/todo/ReflectionViewDurationFormEditor.h"
#include "platform/ui/Sync.h"
#include "viewtest/ViewTest.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

// The reflection form over the real app on virtual time, reached by taking a break from a running session.
class TestReflectionView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void init();
    void cleanup();

    void submitsOnItsOwnAfterAQuietMinute_data();
    void submitsOnItsOwnAfterAQuietMinute();
    void notesGoToTheRunningSession();
    void closeButtonGoesBackUnlessBreaksStartThemselves_data();
    void closeButtonGoesBackUnlessBreaksStartThemselves();
    void pauseOutsideTheSessionBlocksTheSubmit();
    void aFormLeavingLateKeepsTheMiniPlayersCountdown();
    void thePickedMoodIsRecorded();
    void countdownReadsTheDelayThenCountsDown_data();
    void countdownReadsTheDelayThenCountsDown();
    void aPauseOutsideSwapsTheButtonForTheWarning();
    void theCountdownHoldsWhileADialogOfOursHasTheInput_data();
    void theCountdownHoldsWhileADialogOfOursHasTheInput();
    void theFocusRowExpandsOnce();
    void theFocusRowExpandsWithTheSpring_data();
    void theFocusRowExpandsWithTheSpring();
    void theEditorWritesTheWindowsModalAndTheModelsPauses();
    void theSubmitButtonIsExtendedAndGlowsInTheDark();
    void choosingACategoryFocusesTheIntentionPerPreference_data();
    void choosingACategoryFocusesTheIntentionPerPreference();
    void theIntentionIsWrittenToTheFreeSessionAsTyped();
    void aTodoSessionHasNoIntentionRowAndKeepsItsNotes();
    void screenshots();

private:
    // Valid only between reachReflection() and cleanup(), because the application belongs to the
    // fixture.
    App& app() { return *m_fixture->app; }
    // Lays the form out now: each level of its nested layouts asks the next one on a turn of its own.
    static void settleLayout()
    {
        // One flush runs only the turns already queued, and a nested layout queues another for its
        // child, hence the repetition. No virtual time passes here, so an animation stays at the
        // height it had.
        for (int level = 0; level < 10; ++level)
            ui::flush();
    }
    SessionState state() { return app().sessionMachine().state(); }
    void build();
    // Runs a ten-minute session, free or on the todo, and takes a break into the reflection.
    void reachReflection(const std::optional<TodoStruct>& todo);

    // The form refers to the dates and to the application's models, and the dates refer to the
    // fixture's clock and scheduler. Members are destroyed in reverse order of declaration, so
    // this order takes down users before what they use, just as cleanup() does.
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<DatePickerModel> m_dates;
    std::unique_ptr<ReflectionView> m_view;
};

void TestReflectionView::init()
{
    reachReflection(std::nullopt);
}

// A failed QVERIFY in here returns from this helper only, with the test already marked as failed;
// the caller carries on unless it checks for that.
void TestReflectionView::reachReflection(const std::optional<TodoStruct>& todo)
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
    // The form's dates on the test's clock, made at start-up like the process's own instance.
    m_dates = std::make_unique<DatePickerModel>(*m_fixture->clock, *m_fixture->scheduler);
    // Has to be set before startBreak(): it is what sends the break through session_reflect first
    // rather than straight to rest.
    app().appState()->setShowReflectionOnTaskEnd(true);
    if (todo) {
        InitFocusParams params;
        params.variant = *todo;
        params.skipBreathe = true;
        app().sessionMachine().event(SessionEvent::initFocus(params));
    } else {
        StartSessionParams params;
        // This title comes back later as the text of the intention field and as the name of the
        // stored session.
        params.title = QStringLiteral("Write");
        params.skipBreathe = true;
        QVERIFY(app().sessionTimerService().startSession(params));
    }
    m_fixture->scheduler->advance(200ms);
    m_fixture->scheduler->advance(10min);
    QVERIFY(app().sessionTimerService().startBreak());
    m_fixture->scheduler->advance(200ms);
    // Confirms the common starting point, on which the deadlines computed in the tests rely.
    QVERIFY(state() == SessionState::session_reflect);
}

void TestReflectionView::cleanup()
{
    // The form goes first because it holds references to the date model and to objects owned by
    // the application; the date model follows because it works on the fixture's clock and
    // scheduler. Resetting an empty pointer does nothing, so tests may have dropped the form
    // already.
    m_view.reset();
    m_dates.reset();
    m_fixture.reset();
}

void TestReflectionView::build()
{
    // The right-hand side is evaluated before the old form is released, so calling this with a
    // form still in m_view would have two of them on the same model for a moment. Tests that build
    // repeatedly reset m_view first.
    m_view = std::make_unique<ReflectionView>(app().viewContext(), app().reflectionViewModel(), *m_dates);
    m_view->resize(600, 700);
    QVERIFY(showActive(*m_view));
    // Runs the updates queued by showing the form, so that tests can read its geometry and
    // children at once.
    ui::flush();
}

void TestReflectionView::submitsOnItsOwnAfterAQuietMinute_data()
{
    QTest::addColumn<bool>("edited");
    QTest::newRow("untouched: a minute after it appeared") << false;
    QTest::newRow("edited at 30 s: a minute after the edit") << true;
}

void TestReflectionView::submitsOnItsOwnAfterAQuietMinute()
{
    // Untouched, the deadline is at 60 s: still reflecting at 60, at rest at 61. With the edit at
    // 30 s it moves to 90 s: still reflecting at 60 and 61, at rest by 91. The same sequence of
    // advances serves both rows, and only the check at 61 s differs between them.
    QFETCH(bool, edited);
    build();
    // The form proposes the period from the session's start up to the moment it was opened. The
    // virtual clock stands still in between, so exact equality can be expected.
    QCOMPARE(m_view->endDate(), m_fixture->clock->now());
    QCOMPARE(m_view->startDate(), app().sessionMachine().countdownTimer().startDate());
    m_fixture->scheduler->advance(30s);
    // The edit goes to the engine and not through the form's own field, which shows that a change
    // from elsewhere postpones the submission too. Only the notes carry a value.
    if (edited)
        app().sessionMachine().updateFreeActiveSession(
            {.name = std::nullopt, .project = std::nullopt, .notes = u"Went well"_qs});
    // Exactly at the deadline nothing happens; the next tick submits.
    m_fixture->scheduler->advance(30s);
    QVERIFY(state() == SessionState::session_reflect);
    m_fixture->scheduler->advance(1s);
    // Compares with the flag instead of a fixed state: the edited row must still be reflecting
    // here and the untouched one must have left.
    QCOMPARE(state() == SessionState::session_reflect, edited);
    m_fixture->scheduler->advance(30s);
    QVERIFY2(state() == SessionState::rest, qPrintable(enumToString(state())));
}

void TestReflectionView::notesGoToTheRunningSession()
{
    build();
    // The notes widget wraps the real text editor, and key events have to go to that inner widget.
    auto* editor = m_view->notes()->findChild<QPlainTextEdit*>();
    QVERIFY(editor);
    editor->setFocus();
    QTest::keyClicks(editor, u"Learned"_qs);
    // Read with no advance in between: the form passes each change of the notes on at once,
    // without waiting for a pause in typing.
    QCOMPARE(app().sessionMachine().formReflectNotes(), u"Learned"_qs);
    // Ctrl+Return submits, and the session is stored with its notes.
    QTest::keyClick(m_view.get(), Qt::Key_Return, Qt::ControlModifier);
    m_fixture->scheduler->advance(200ms);
    QVERIFY(state() == SessionState::rest);
}

void TestReflectionView::closeButtonGoesBackUnlessBreaksStartThemselves_data()
{
    QTest::addColumn<bool>("autoBreak");
    QTest::newRow("breaks wait") << false;
    QTest::newRow("breaks start themselves") << true;
}

void TestReflectionView::closeButtonGoesBackUnlessBreaksStartThemselves()
{
    QFETCH(bool, autoBreak);
    // Set before the form is built, because the presence of the close button is checked right
    // after building.
    app().appState()->setAutoBreakMode(autoBreak);
    build();
    QCOMPARE(m_view->closeButton() != nullptr, !autoBreak);
    // There is no button to click in this row, so the rest would work on a null pointer.
    if (autoBreak)
        return;
    QTest::mouseClick(m_view->closeButton(), Qt::LeftButton, {}, m_view->closeButton()->rect().center());
    // Closing returns to the running session; it neither submits nor starts the break.
    QVERIFY(state() == SessionState::session);
    // Gone with the form, the automatic submission stops.
    m_view.reset();
    QVERIFY(!app().reflectionViewModel().isTimerRunning());
}

void TestReflectionView::pauseOutsideTheSessionBlocksTheSubmit()
{
    build();
    ReflectionViewModel& model = app().reflectionViewModel();
    // The pause begins five seconds before the session does, and that alone makes it invalid.
    // Setting it also counts as an edit, so the deadline is counted from here.
    model.setPauses({{m_view->startDate().addSecs(-5), m_view->startDate().addSecs(60)}});
    m_view->handleSubmit();
    QVERIFY(state() == SessionState::session_reflect);
    // Tried again every second once the deadline has passed, still without effect.
    m_fixture->scheduler->advance(90s);
    QVERIFY(state() == SessionState::session_reflect);
    // Now the pause lies inside the session, from 5 s to 60 s after its start. The change at 90 s
    // gives a new deadline at 150 s, and the 61 s that follow reach 151 s, one tick past it.
    model.setPauses({{m_view->startDate().addSecs(5), m_view->startDate().addSecs(60)}});
    m_fixture->scheduler->advance(61s);
    QVERIFY(state() == SessionState::rest);
}

// The window turns into the mini player: its reflection arms the shared model before the form's removal has
// run, and the form going away must not stop the mini player's countdown.
void TestReflectionView::aFormLeavingLateKeepsTheMiniPlayersCountdown()
{
    build();
    // The form alone would submit after 60 s. Arming again at 20 s moves the deadline to 80 s, so
    // the two countdowns can be told apart.
    m_fixture->scheduler->advance(20s);
    app().miniPlayerViewModel().initReflectionModel();
    const QDateTime armed = m_fixture->clock->now();
    // Removed after the mini player has armed the model. A form that stopped the timer
    // unconditionally on its way out would fail the next check.
    m_view.reset();
    ReflectionViewModel& model = app().reflectionViewModel();
    QVERIFY(model.isTimerRunning());
    QCOMPARE(model.autoSubmitAt(), armed.addSecs(60));
    // Reaches 80 s, exactly the deadline, where nothing is submitted yet; the following second
    // brings the tick that does it.
    m_fixture->scheduler->advance(60s);
    QVERIFY(state() == SessionState::session_reflect);
    m_fixture->scheduler->advance(1s);
    m_fixture->scheduler->advance(200ms);
    QVERIFY2(state() == SessionState::rest, qPrintable(enumToString(state())));
    QVERIFY(!model.isTimerRunning());
}

// The form opens on the default mood; the mood picked there is the kind the session is stored with, and
// picking it does not postpone the automatic submission.
void TestReflectionView::thePickedMoodIsRecorded()
{
    // Chosen before building, since the form takes its initial mood from the preference. The first
    // tile stands for endEarly and the third for fullFocus, as the checks below show.
    app().appState()->setUserSelectedDefaultMood(SessionTaskType::endEarly);
    build();
    QCOMPARE(toString(m_view->sessionTaskType()), toString(SessionTaskType::endEarly));
    const QList<MoodEmoji*>& tiles = m_view->moodPicker()->tiles();
    QVERIFY(tiles.at(0)->isActive() && !tiles.at(2)->isActive());
    saveScreenshot(*m_view, u"opened"_qs);
    // Moves away from the moment of opening so that a postponement would be visible: the deadline
    // is at 60 s, and a click that counted as an edit now would make it 70 s.
    m_fixture->scheduler->advance(10s);
    const QDateTime deadline = app().reflectionViewModel().autoSubmitAt();
    QTest::mouseClick(tiles.at(2), Qt::LeftButton, {}, QPoint(40, 40));
    QCOMPARE(toString(m_view->sessionTaskType()), toString(SessionTaskType::fullFocus));
    QCOMPARE(app().reflectionViewModel().autoSubmitAt(), deadline);
    m_fixture->scheduler->advance(1s);
    saveScreenshot(*m_view, u"focused-picked"_qs);
    // The preference itself is left alone.
    QCOMPARE(toString(app().appState()->userSelectedDefaultMood()), toString(SessionTaskType::endEarly));
    m_view->handleSubmit();
    m_fixture->scheduler->advance(200ms);
    QVERIFY(state() == SessionState::rest);
    // Reads back what was stored, not what the form shows: the name is the session's title and the
    // type is the mood picked by the click.
    const std::optional<SessionTaskViewStruct> recorded = app().sessionTaskQueryService().getLastSession();
    QVERIFY(recorded);
    QCOMPARE(recorded->name, u"Write"_qs);
    QCOMPARE(toString(recorded->type), toString(SessionTaskType::fullFocus));
}

void TestReflectionView::countdownReadsTheDelayThenCountsDown_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("full");
    QTest::newRow("started here") << QString() << u"01:00"_qs;
    QTest::newRow("started elsewhere") << u"other-device"_qs << u"02:00"_qs;
}

void TestReflectionView::countdownReadsTheDelayThenCountsDown()
{
    QFETCH(QString, origin);
    QFETCH(QString, full);
    // init() has already entered the reflection locally. Entering it again under another origin,
    // before the form exists, is what selects the two-minute delay of the second row.
    if (!origin.isEmpty())
        app().sessionMachine().transition(SessionState::session_reflect, origin);
    build();
    ReflectionTimerRemainingView* countdown = m_view->countdown();
    // The label shows the full delay before any tick has run.
    QCOMPARE(countdown->text(), full);
    m_fixture->scheduler->advance(1s);
    QVERIFY(countdown->text() != full);
    // An edit gives the full delay back.
    app().sessionMachine().updateFreeActiveSession(
        {.name = std::nullopt, .project = std::nullopt, .notes = u"x"_qs});
    // No time is advanced after the edit, so the label has to follow the new deadline by itself
    // instead of waiting for the next tick.
    QCOMPARE(countdown->text(), full);
}

// A dialog of ours over the app (the calendar folder chooser, say) holds the countdown where it stands and
// nothing is submitted; closed, the countdown goes on and submits past zero. It never reads below zero.
void TestReflectionView::theCountdownHoldsWhileADialogOfOursHasTheInput_data()
{
    QTest::addColumn<int>("modality");
    QTest::newRow("over the window") << int(Qt::WindowModal);
    QTest::newRow("over the app") << int(Qt::ApplicationModal);
}

void TestReflectionView::theCountdownHoldsWhileADialogOfOursHasTheInput()
{
    QFETCH(int, modality);
    build();
    ReflectionTimerRemainingView* countdown = m_view->countdown();
    // 20 s of the 60 are used up, which leaves the 00:40 that has to survive the dialog.
    m_fixture->scheduler->advance(20s);
    QCOMPARE(countdown->text(), u"00:40"_qs);
    // Owned by the form, so it goes with the form if a check fails early; otherwise it deletes
    // itself on closing, and the pointer must not be used after close().
    auto* dialog = new QDialog(m_view.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModality(modality));
    dialog->show();
    // This wait runs on real time for the window to appear; the virtual clock and the countdown do
    // not move.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Far longer than the remaining 40 s. A countdown that merely hid its progress would submit
    // here or jump once the dialog is gone.
    m_fixture->scheduler->advance(3min);
    QCOMPARE(countdown->text(), u"00:40"_qs);
    QVERIFY(state() == SessionState::session_reflect);
    dialog->close();
    // The hold depends on a modal widget being active, so it has to be gone before the countdown
    // can be expected to resume.
    QVERIFY(!QApplication::activeModalWidget());
    // The remaining 40 s end exactly at the deadline, where the label reads zero and the form is
    // still open. The next second submits.
    m_fixture->scheduler->advance(40s);
    QCOMPARE(countdown->text(), u"00:00"_qs);
    QVERIFY(state() == SessionState::session_reflect);
    m_fixture->scheduler->advance(1s);
    QVERIFY2(state() == SessionState::rest, qPrintable(enumToString(state())));
}

void TestReflectionView::aPauseOutsideSwapsTheButtonForTheWarning()
{
    build();
    ReflectionViewModel& model = app().reflectionViewModel();
    QVERIFY(!m_view->isPauseWarningShown());
    QVERIFY(m_view->submitButton()->isVisibleTo(m_view.get()));
    // One second too early is enough to refuse the submission.
    model.setPauses({{m_view->startDate().addSecs(-1), m_view->startDate().addSecs(60)}});
    QVERIFY(m_view->isPauseWarningShown());
    QVERIFY(!m_view->submitButton()->isVisibleTo(m_view.get()));
    // The keyboard shortcut has to be refused as well, since hiding the button does not by itself
    // disable it.
    QTest::keyClick(m_view.get(), Qt::Key_Return, Qt::ControlModifier);
    m_fixture->scheduler->advance(65s);
    QVERIFY(state() == SessionState::session_reflect);
    // Refused and late: the countdown stays at zero, never below.
    QCOMPARE(m_view->countdown()->text(), u"00:00"_qs);
    // Moving the start back in the editor's dates clears it.
    m_dates->setStartDate(m_view->startDate().addSecs(-5));
    QVERIFY(!m_view->isPauseWarningShown());
}

void TestReflectionView::theFocusRowExpandsOnce()
{
    build();
    QVERIFY(m_view->focusRow());
    QVERIFY(!m_view->durationEditor());
    ClickableRow* row = m_view->focusRow();
    // Clicks 4 pixels from the right edge, so the whole width of the row has to react and not just
    // its caption. The row gives way to the editor, so the pointer is not used afterwards.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 4, row->height() / 2));
    ui::flush();
    QVERIFY(m_view->durationEditor());
    QVERIFY(!m_view->focusRow());
    // The editor writes into the same pauses the submit reads.
    QVERIFY(m_view->durationEditor()->pauseEditor());
}

void TestReflectionView::theFocusRowExpandsWithTheSpring_data()
{
    QTest::addColumn<bool>("animated");
    QTest::newRow("animation on: the height springs, the notes slide") << true;
    QTest::newRow("animation off: at once") << false;
}

void TestReflectionView::theFocusRowExpandsWithTheSpring()
{
    QFETCH(bool, animated);
    app().appState()->setDisableAnimation(!animated);
    build();
    // A pause inside the session, so the editor opens with its row.
    app().reflectionViewModel().setPauses(
        {{m_view->startDate().addSecs(60), m_view->startDate().addSecs(120)}});
    ExpandingSlot* slot = m_view->focusSlot();
    const int collapsed = slot->height();
    // Measured in the form's coordinates and computed anew on each call, so the same function
    // serves before, during and after the expansion.
    const auto notesTop = [this] { return m_view->notes()->mapTo(m_view.get(), QPoint()).y(); };
    const int notesBefore = notesTop();
    ClickableRow* row = m_view->focusRow();
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    // The editor exists as soon as the click is handled; only the height of the slot takes time.
    ReflectionViewDurationFormEditor* editor = m_view->durationEditor();
    QVERIFY(editor);
    int midway = 0;
    int notesMidway = 0;
    bool rowLeaving = false;
    if (animated) {
        QVERIFY(slot->isMoving());
        // A tenth of a second into the 0.3 s spring.
        m_fixture->scheduler->advance(100ms);
        // Lets the nested layouts take over the slot's current height before measuring. Without it
        // the notes could still be at an earlier position.
        settleLayout();
        // The midway values are only stored here, because they are compared with the final height,
        // which is read after the movement has ended.
        midway = slot->height();
        notesMidway = notesTop();
        rowLeaving = !slot->slot()->leaving().isEmpty();
        // Well beyond the rest of the spring, so the slot has come to a stop.
        m_fixture->scheduler->advance(1s);
    }
    settleLayout();
    QVERIFY(!slot->isMoving());
    const int expanded = editor->sizeHint().height();
    // Requires a real difference in height. With almost none, a midway height strictly between the
    // two ends could not be told from a jump.
    QVERIFY2(expanded > collapsed + 40, qPrintable(u"%1 -> %2"_qs.arg(collapsed).arg(expanded)));
    QCOMPARE(slot->height(), expanded);
    QCOMPARE(editor->height(), expanded);
    // The notes move down by exactly what the slot gains: if it grew from 50 to 200, notes at 300
    // would end at 450.
    QCOMPARE(notesTop(), notesBefore + expanded - collapsed);
    QVERIFY(slot->slot()->leaving().isEmpty());
    if (animated) {
        // Well on the way and not there: the notes slide with it while the row fades out.
        QVERIFY2(midway > collapsed && midway < expanded,
                 qPrintable(u"%1 < %2 < %3"_qs.arg(collapsed).arg(midway).arg(expanded)));
        QCOMPARE(notesMidway, notesBefore + midway - collapsed);
        QVERIFY(rowLeaving);
    }
    // The editor's own changes of height follow at once: removing the pause takes its row away.
    PauseEditor* pauses = editor->pauseEditor();
    QCOMPARE(pauses->rowCount(), 1);
    // No virtual time is advanced from here on, so a height change that used the spring would
    // still be moving at the checks below, even in the animated row.
    QTest::mouseClick(pauses->removeButton(0), Qt::LeftButton, {}, pauses->removeButton(0)->rect().center());
    QVERIFY(app().reflectionViewModel().pauses().isEmpty());
    settleLayout();
    QVERIFY(!slot->isMoving());
    QVERIFY2(slot->height() < expanded, qPrintable(QString::number(slot->height())));
    QCOMPARE(slot->height(), editor->sizeHint().height());
}

// The editor works on the window's small-modal route and on the reflection's pauses, which the submit
// reads and whose change postpones the automatic submission.
void TestReflectionView::theEditorWritesTheWindowsModalAndTheModelsPauses()
{
    build();
    ClickableRow* row = m_view->focusRow();
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    ReflectionViewDurationFormEditor* editor = m_view->durationEditor();
    QVERIFY(editor);
    AppState& appState = *app().appState();
    // Works in both directions: a value set through the binding appears in the application's
    // state, and clearing the state empties the binding.
    const MainModalBinding& modal = editor->modalType();
    QVERIFY(!modal.get());
    const MainModalType picker = MainModalType::AnalyticsFilter();
    modal.set(picker);
    QVERIFY(appState.mainModalType());
    QCOMPARE(appState.mainModalType()->id(), picker.id());
    appState.setMainModalType(std::nullopt);
    QVERIFY(!modal.get());

    // Opening the form set the deadline to 60 s. Changing the pauses at 20 s has to move it to 80
    // s, a full minute from the change.
    m_fixture->scheduler->advance(20s);
    const QList<ReflectionViewModel::Pause> pauses{
        {m_view->startDate().addSecs(60), m_view->startDate().addSecs(120)}};
    app().reflectionViewModel().setPauses(pauses);
    ui::flush();
    QCOMPARE(app().reflectionViewModel().autoSubmitAt(), m_fixture->clock->now().addSecs(60));
    // With a pause present the pause editor has something to show. The check is relative to the
    // duration editor, so it doesn't depend on the window itself.
    QVERIFY(editor->pauseEditor()->isVisibleTo(editor));
}

void TestReflectionView::theSubmitButtonIsExtendedAndGlowsInTheDark()
{
    for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
        // The theme is chosen before the form is built, and each pass builds its own form.
        app().appTheme().setCurrentTheme(appearance == ui::Appearance::dark ? KairuTheme::dark
                                                                            : KairuTheme::light);
        build();
        MainButton* submit = m_view->submitButton();
        // The alpha runs from 0 to 255, so 40 % gives 0.4 × 255 = 102.
        QCOMPARE(submit->width(), int(CONSTANT::BUTTON::WIDTH_EXTENDED));
        // The caption's glow: the theme colour at 40 % in the dark, none in the light.
        QCOMPARE(submit->look().glow.alpha(), appearance == ui::Appearance::dark ? 102 : 0);
        // Removes the form before the next pass, so that two never share the reflection model.
        m_view.reset();
    }
}

void TestReflectionView::choosingACategoryFocusesTheIntentionPerPreference_data()
{
    QTest::addColumn<bool>("focus");
    QTest::addColumn<bool>("onTag");
    QTest::newRow("preference on, the tag clicked: the intention takes the keyboard") << true << true;
    QTest::newRow("preference off, the row's edge clicked: the category only") << false << false;
}

void TestReflectionView::choosingACategoryFocusesTheIntentionPerPreference()
{
    QFETCH(bool, focus);
    QFETCH(bool, onTag);
    app().appState()->setAutomaticallyFocusOnIntentionFieldWhenChoosingCategory(focus);
    const Project deep{u"deep"_qs, u"Deep <b>work</b>"_qs, 5, ProjectStatus::active, ColorHash::four};
    // The project has to exist before it can be chosen as the active one below.
    app().projectCommandService().add(deep);
    m_fixture->scheduler->advance(100ms);
    build();
    QVERIFY(!m_view->isIntentionActive());
    // The row opens the category list as a sheet of the window.
    QSignalSpy opened(app().appState(), &AppState::sheetChanged);
    if (onTag)
        QTest::mouseClick(m_view->categoryTag(), Qt::LeftButton, {}, m_view->categoryTag()->rect().center());
    else
        QTest::mouseClick(m_view->categoryRow(), Qt::LeftButton, {},
                          QPoint(4, m_view->categoryRow()->height() / 2));
    ui::flush();
    // Once, whichever part of the row took the click.
    QCOMPARE(opened.count(), 1);
    const std::optional<SheetType>& sheet = app().appState()->sheet();
    QVERIFY(sheet);
    // Points into the sheet's payload, so the action is called while the sheet is still open.
    const SheetType::ProjectList* list = sheet->payload<SheetType::ProjectList>();
    QVERIFY(list);
    // The list is opened for a single choice, with nothing selected beforehand.
    QVERIFY(list->action);
    QVERIFY(!list->multiAction);
    QVERIFY(list->initialSelection.isEmpty());
    const QDateTime deadline = app().reflectionViewModel().autoSubmitAt();
    // Time has to pass before the choice. Made in the same instant, the edit would produce the
    // same deadline again and the later comparison could not tell that it had been renewed.
    m_fixture->scheduler->advance(5s);
    list->action(deep);
    app().appState()->dismissSheet();
    m_fixture->scheduler->advance(100ms);
    ui::flush();
    QCOMPARE(app().projectService().activeProject().id, u"deep"_qs);
    // A new category is an edit: the automatic submission waits again.
    QVERIFY(app().reflectionViewModel().autoSubmitAt() > deadline);
    QCOMPARE(m_view->isIntentionActive(), focus);
    // The keyboard focus sits in a widget inside the input, not on the input itself, which
    // isAncestorOf() requires. With no focus widget at all it returns false, as the second row
    // expects.
    QCOMPARE(m_view->intentionInput()->isAncestorOf(QApplication::focusWidget()), focus);
}

void TestReflectionView::theIntentionIsWrittenToTheFreeSessionAsTyped()
{
    build();
    QVERIFY(m_view->intentionRow()->isVisibleTo(m_view.get()));
    auto* line = m_view->intentionInput()->findChild<QLineEdit*>();
    QVERIFY(line);
    // The field starts with the session's title. Selecting everything first makes the typed text
    // replace it.
    QCOMPARE(line->text(), u"Write"_qs);
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, u"Plan <b>it</b> "_qs);
    ui::flush();
    // The engine keeps it trimmed; the field keeps the space the user is about to type after.
    QCOMPARE(app().sessionMachine().mainTask(), u"Plan <b>it</b>"_qs);
    QCOMPARE(line->text(), u"Plan <b>it</b> "_qs);
    m_view->handleSubmit();
    m_fixture->scheduler->advance(200ms);
    QVERIFY(state() == SessionState::rest);
    const std::optional<SessionTaskViewStruct> recorded = app().sessionTaskQueryService().getLastSession();
    QVERIFY(recorded);
    // The markup characters are stored as typed, as plain text, and without the trailing space.
    QCOMPARE(recorded->name, u"Plan <b>it</b>"_qs);
}

void TestReflectionView::aTodoSessionHasNoIntentionRowAndKeepsItsNotes()
{
    cleanup();
    TodoStruct todo;
    todo.title = u"Todo"_qs;
    reachReflection(todo);
    build();
    // The row exists in both kinds of session and is only hidden here, so visibility is checked
    // rather than a null pointer.
    QVERIFY(!m_view->intentionRow()->isVisibleTo(m_view.get()));
    QVERIFY(m_view->categoryRow()->isVisibleTo(m_view.get()));
    auto* editor = m_view->notes()->findChild<QPlainTextEdit*>();
    QVERIFY(editor);
    editor->setFocus();
    QTest::keyClicks(editor, u"Kept"_qs);
    ui::flush();
    QCOMPARE(editor->toPlainText(), u"Kept"_qs);
    QTest::keyClick(m_view.get(), Qt::Key_Return, Qt::ControlModifier);
    m_fixture->scheduler->advance(200ms);
    QVERIFY(state() == SessionState::rest);
    const std::optional<SessionTaskViewStruct> recorded = app().sessionTaskQueryService().getLastSession();
    QVERIFY(recorded);
    QCOMPARE(recorded->name, u"Todo"_qs);
    // Checks the notes in the stored session, after the submission, and not just in the engine's
    // form.
    QCOMPARE(recorded->notes, u"Kept"_qs);
}

void TestReflectionView::screenshots()
{
    // A pass takes about 3.1 s of virtual time, far less than the minute after which the form
    // would submit. The engine therefore stays in session_reflect and the second theme can build
    // on the same session.
    for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
        app().appTheme().setCurrentTheme(appearance == ui::Appearance::dark ? KairuTheme::dark
                                                                            : KairuTheme::light);
        build();
        m_fixture->scheduler->advance(1s);
        saveScreenshot(*m_view, u"collapsed"_qs);
        // Starts a minute before the session, which brings up the warning in place of the submit
        // button. Clearing the pauses afterwards brings the button back for the next pictures.
        app().reflectionViewModel().setPauses(
            {{m_view->startDate().addSecs(-60), m_view->startDate().addSecs(60)}});
        m_fixture->scheduler->advance(1s);
        saveScreenshot(*m_view, u"warning"_qs);
        app().reflectionViewModel().setPauses({});
        ClickableRow* row = m_view->focusRow();
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        // Stops partway through the spring, so the picture shows the row leaving and the editor
        // arriving.
        m_fixture->scheduler->advance(100ms);
        settleLayout();
        saveScreenshot(*m_view, u"expanding"_qs);
        m_fixture->scheduler->advance(1s);
        saveScreenshot(*m_view, u"expanded"_qs);
        m_view.reset();
    }
    cleanup();
    TodoStruct todo;
    todo.title = u"Read the <i>paper</i>"_qs;
    reachReflection(todo);
    for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
        app().appTheme().setCurrentTheme(appearance == ui::Appearance::dark ? KairuTheme::dark
                                                                            : KairuTheme::light);
        build();
        m_fixture->scheduler->advance(1s);
        saveScreenshot(*m_view, u"todo"_qs);
        m_view.reset();
    }
}

int main(int argc, char** argv)
{
    // The screen is described before the application comes up, and the application has to exist
    // before the first widget. The result of qExec() is the number of failed tests, so the process
    // ends with zero only if all passed.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestReflectionView test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_reflectionview.moc"
