/*
 * Drives the mini player strip as a user would, with clicks, keys and the passing of time, over a
 * real App whose time is moved by the fixture's scheduler. Each test gets a fresh AppFixture from
 * init(), brings the app into the wanted state, and then calls build() to put the strip in a
 * window of a chosen width and form. Results are read from the session machine, the view model,
 * the app state, the widgets and the usage events traced since build(). The window points into the
 * app, so it has to be destroyed before the fixture.
 */
#include "AppFixture.h"
#include "app/design/TodoSortableList.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/SessionEventParams.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/growth/FeatureFlagManager.h"
#include "app/main/IdleViewModel.h"
#include "app/main/MiniPlayerViewModel.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/model/Localization.h"
#include "app/settings/AppStateFixture.h"
#include "app/settings/Defaults.h"
#include "app/settings/appstate/AppState.h"
#include "app/shell/types/SessionWindowManagable.h"
#include "app/todo/ReflectionViewModel.h"
#include "gui/design/CircularButton.h"
#include "gui/design/FocusAwareTextField.h"
#include "gui/design/NativeTextField.h"
#include "gui/design/TextArea.h"
#include "gui/design/ViewFixtures.h"
#include "gui/input/MiniPlayerProjectTypeahead.h"
#include "gui/input/TypeaheadView.h"
#include "gui/main/MiniPlayer.h"
#include "gui/main/MiniPlayerBlocks.h"
#include "gui/main/MiniPlayerMenu.h"
#include "gui/main/MiniPlayerSlot.h"
#include "gui/shell/ViewContext.h"
#include "gui/timeline/ProgressBar.h"
#include "gui/todo/TodoActiveSessionView.h"
#include "gui/todo/TodoCheckbox.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PopoverWindow.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

// Lets SessionState be a test data column. It stands at global scope and ahead of the first
// addColumn that uses the type.
Q_DECLARE_METATYPE(kairu::SessionState)

namespace {

// Counts the paints of every widget in a tree.
class PaintCounter : public QObject
{
public:
    // Watches the root and the descendants it has at this moment, at any depth. Widgets created
    // later are not counted, so the strip has to be fully built first.
    explicit PaintCounter(QWidget* root)
    {
        root->installEventFilter(this);
        for (QWidget* child : root->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    // Paints per widget. A widget that was never painted has no entry, and value() then gives 0.
    QHash<QObject*, int> counts;

protected:
    // Returning false lets every event go on to its widget, so counting does not alter the
    // painting.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts[watched];
        return false;
    }
};

} // namespace

// The mini player over the real app on virtual time: its buttons, menu and keys reach the real timer service
// and machine.
class TestMiniPlayerView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before the first init(), so the translations are installed before
    // any strip is built.
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    // Qt Test calls init() and cleanup() around every test and every data row, so rows do not
    // share an app.
    void init();
    void cleanup();

    void slotBuildsTheStrip();
    void playStartsAFocus();
    void fiveMinutesInDoublePaneOnly_data();
    void fiveMinutesInDoublePaneOnly();
    void menuButtonsReachTheTimer_data();
    void menuButtonsReachTheTimer();
    void backdropClosesTheMenu();
    void menuFansOut_data();
    void menuFansOut();
    void clickOnTheStripOpensTheTimer();
    void breathingKeys_data();
    void breathingKeys();
    void editorsByKey();
    void secondEditorWaitsForTheFirst();
    void lineAndPillClickOnlyWhenFloating_data();
    void lineAndPillClickOnlyWhenFloating();
    void typeaheadPicksACategory();
    void notesPostponeTheReflection();
    void notesButtonOnlyInTheFloatingWindowWhileRunning_data();
    void notesButtonOnlyInTheFloatingWindowWhileRunning();
    void notesButtonOpensTheScratchpad();
    void idleBarIsEmptyAndBreakGreysTheRow();
    void clockAndBarAloneRepaint();
    void idleStartKey_data();
    void idleStartKey();
    void todoRowStandsIn();
    void windowButtonSwitchesAndFrameBlinks();
    void screenshots();

private:
    // Valid only between init() and cleanup(), while the fixture exists.
    App& app() { return *m_fixture->app; }
    MiniPlayerViewModel& model() { return app().miniPlayerViewModel(); }
    SessionState state() { return app().sessionMachine().state(); }
    void build(bool floating, int width = 480);
    void setFloating(bool floating);
    void startFocus(bool skipBreathe = true);
    // Moves the app's time as well as the animations: a running session is 1.5 seconds further on
    // afterwards.
    void settleAnimations() { advance(1500ms); }
    void advance(std::chrono::milliseconds step);
    void click(QWidget* widget);
    CircularButton* button(const QString& name) const;
    MiniPlayerFreeBlock* freeBlock() const;
    QStringList usage() const;
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Declared before the window, so that destroying the members in reverse order also takes the
    // window down first.
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<QWidget> m_window;
    // Owned by the window. It dangles once m_window is reset, until the next build() sets it
    // again.
    MiniPlayer* m_player = nullptr;
    // Length of the call trace when the strip was built; usage() starts reading from there.
    int m_tracedBefore = 0;
    // The window's form as the mini player reads it.
    CallLog m_windowLog;
};

// Gives each test an idle, settled app. The window manager is replaced by a fake before any strip
// is built, so switching the window's form is recorded in a log.
void TestMiniPlayerView::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
    app().appState()->setSessionWindowManager(std::make_shared<FakeSessionWindowManager>(m_windowLog));
    // Breaks and stops go straight on; the tests that want the reflection turn it on.
    app().appState()->setShowReflectionOnTaskEnd(false);
}

void TestMiniPlayerView::cleanup()
{
    // The widgets use the app's view context and models, so the window has to go while the app is
    // still alive.
    m_window.reset();
    m_fixture.reset();
}

// Sets the form held in the app state, whereas the flag of build() goes to the view. A test of the
// floating window needs both to agree.
void TestMiniPlayerView::setFloating(bool floating)
{
    app().appState()->saveSessionWindowState(floating ? SessionWindowState::minimized
                                                      : SessionWindowState::standard);
}

// Puts a fresh strip in a window of its own. The margins are zero, so the strip is exactly as wide
// as the window, and that width decides between one and two panes.
void TestMiniPlayerView::build(bool floating, int width)
{
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* built = buildMiniPlayer(app().viewContext(), floating, m_window.get());
    m_player = qobject_cast<MiniPlayer*>(built);
    QVERIFY(m_player);
    layout->addWidget(built);
    m_window->resize(width, MiniPlayer::HEIGHT);
    // Taken after the test's setup and before the window is shown, so usage() leaves out events
    // such as the StartSession of startFocus().
    m_tracedBefore = int(m_fixture->trace.calls.size());
    // Key presses and focus checks need an active window, so a window that does not become active
    // fails here.
    QVERIFY(showActive(*m_window));
    ui::flush();
}

// Starts a focus through the timer service. With skipBreathe the machine goes straight to the
// session; without it the machine stays in the breathing state.
void TestMiniPlayerView::startFocus(bool skipBreathe)
{
    StartSessionParams params;
    params.title = QStringLiteral("Write the report");
    params.skipBreathe = skipBreathe;
    QVERIFY(app().sessionTimerService().startSession(params));
    // Gives the start time to go through. Just the scheduler is moved, as there is usually no
    // strip on screen yet.
    m_fixture->scheduler->advance(200ms);
}

// The order matters: the timers fire first, then the views take up the new state, and then the
// event loop delivers what that posted, such as paints.
void TestMiniPlayerView::advance(std::chrono::milliseconds step)
{
    m_fixture->scheduler->advance(step);
    ui::flush();
    QCoreApplication::processEvents();
}

// Presses the centre of the widget. A null widget fails the test and returns before it is used,
// but the calling test goes on.
void TestMiniPlayerView::click(QWidget* widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    ui::flush();
}

// Finds a button by its object name, which is its icon or label, and skips those hidden in the
// strip. Null means that no such button shows, which is how tests check for its absence.
CircularButton* TestMiniPlayerView::button(const QString& name) const
{
    for (CircularButton* candidate : m_player->findChildren<CircularButton*>(name)) {
        if (candidate->isVisibleTo(m_player))
            return candidate;
    }
    return nullptr;
}

MiniPlayerFreeBlock* TestMiniPlayerView::freeBlock() const
{
    QWidget* current = m_player->leftSlot()->currentWidget();
    if (!current)
        return nullptr;
    if (auto* block = qobject_cast<MiniPlayerFreeBlock*>(current))
        return block;
    return current->findChild<MiniPlayerFreeBlock*>();
}

QStringList TestMiniPlayerView::usage() const
{
    QStringList events;
    for (const QString& call : m_fixture->trace.calls.mid(m_tracedBefore)) {
        // Calls have the form "usage:StartSession"; cutting off the 6 characters of the prefix
        // leaves "StartSession". Initialisation is left out, as it is not something the user did.
        if (call.startsWith(u"usage:") && !call.startsWith(u"usage:initialize"))
            events << call.mid(6);
    }
    return events;
}

// Sends the key to the window and not to a field, so it tests the shortcuts. Text is typed
// straight into the editors instead.
void TestMiniPlayerView::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_window.get(), key, modifiers);
    ui::flush();
}

void TestMiniPlayerView::slotBuildsTheStrip()
{
    build(false);
    QCOMPARE(m_player->objectName(), u"MiniPlayer"_qs);
    // The height is the sum of the two parts checked next: a bar of 4 and a row of 76.
    QCOMPARE(m_player->height(), 80);
    QCOMPARE(m_player->progressBar()->height(), 4);
    QCOMPARE(m_player->row()->height(), 76);
    // Round buttons never take the keyboard.
    QCOMPARE(m_player->windowButton()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(button(u"play"_qs)->focusPolicy(), Qt::NoFocus);
}

void TestMiniPlayerView::playStartsAFocus()
{
    build(false);
    click(button(u"play"_qs));
    m_fixture->scheduler->advance(200ms);
    // Either state is accepted, because the play button does not say whether the breathing
    // exercise is skipped.
    QVERIFY(state() == SessionState::session || state() == SessionState::breathe);
    QCOMPARE(usage(), QStringList{u"StartSession"_qs});
    QCOMPARE(m_fixture->usage->lastProperties.value(u"source"_qs).toString(), u"MiniPlayer"_qs);
}

// The rows bracket the width at which the second pane appears: between 600 and 800 in the main
// window, and already between 380 and 420 in the floating one.
void TestMiniPlayerView::fiveMinutesInDoublePaneOnly_data()
{
    QTest::addColumn<bool>("floating");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shown");
    QTest::newRow("strip, one pane") << false << 600 << false;
    QTest::newRow("strip, two panes") << false << 800 << true;
    QTest::newRow("floating, narrow") << true << 380 << false;
    QTest::newRow("floating, wide") << true << 420 << true;
}

void TestMiniPlayerView::fiveMinutesInDoublePaneOnly()
{
    QFETCH(bool, floating);
    QFETCH(int, width);
    QFETCH(bool, shown);
    // Started before build(), so its StartSession does not show up in the usage compared at the
    // end.
    startFocus();
    build(floating, width);
    QCOMPARE(m_player->doublePaneMode(), shown);
    QCOMPARE(button(u"+5"_qs) != nullptr, shown);
    QCOMPARE(button(u"-5"_qs) != nullptr, shown);
    // In one pane there are no buttons left to press.
    if (!shown)
        return;
    // Five minutes are 300 seconds: one press adds them to the total and the other brings it back
    // to where it was.
    const double before = app().sessionMachine().countdownTimer().totalSecond();
    click(button(u"+5"_qs));
    QCOMPARE(app().sessionMachine().countdownTimer().totalSecond(), before + 300);
    click(button(u"-5"_qs));
    QCOMPARE(app().sessionMachine().countdownTimer().totalSecond(), before);
    // The minus button reports DecrementBreakBy during a focus session too.
    QCOMPARE(usage(), (QStringList{u"IncrementSessionBy"_qs, u"DecrementBreakBy"_qs}));
}

// Each row names a button by its icon, the state it leads to and the event it reports. The "x"
// appears twice, because it has to end a break as well as a focus.
void TestMiniPlayerView::menuButtonsReachTheTimer_data()
{
    QTest::addColumn<bool>("inBreak");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<SessionState>("after");
    QTest::addColumn<QString>("event");
    QTest::newRow("break") << false << "coffee" << SessionState::rest << "TakeABreak";
    QTest::newRow("stop") << false << "log-out" << SessionState::idle << "StopWorking";
    QTest::newRow("pause") << false << "pause" << SessionState::session_paused << "PauseSession";
    QTest::newRow("abandon") << false << "x" << SessionState::idle << "AbandonSession";
    QTest::newRow("sound") << false << "volume-x" << SessionState::session << "SetBackgroundSound";
    QTest::newRow("abandon the break") << true << "x" << SessionState::idle << "AbandonSession";
}

void TestMiniPlayerView::menuButtonsReachTheTimer()
{
    QFETCH(bool, inBreak);
    QFETCH(QString, icon);
    QFETCH(SessionState, after);
    QFETCH(QString, event);
    // The sound row looks for its button under the name "volume-x", so background sound is
    // switched off before the strip is built.
    app().appState()->setPlayBackgroundNoiseOnSession(false);
    if (inBreak) {
        QVERIFY(app().sessionTimerService().startBreak());
        m_fixture->scheduler->advance(200ms);
    } else {
        startFocus();
    }
    build(false);
    click(button(u"more-horizontal"_qs));
    QVERIFY(model().contextMenuActive());
    // The buttons start stacked on one spot and unseen, so the choice is made after they have
    // spread out.
    settleAnimations();
    CircularButton* choice = nullptr;
    // Searches the menu's own buttons, so one with the same name elsewhere in the strip cannot be
    // picked.
    for (CircularButton* candidate : m_player->menu()->buttons()) {
        if (candidate->objectName() == icon)
            choice = candidate;
    }
    QVERIFY(choice);
    click(choice);
    m_fixture->scheduler->advance(200ms);
    QVERIFY(!model().contextMenuActive());
    QVERIFY(!m_player->menu()->isVisible());
    // Compared as text, so a failure prints the names of the two states.
    QCOMPARE(toString(state()), toString(after));
    QVERIFY2(usage().contains(event), qPrintable(usage().join(u' ')));
}

void TestMiniPlayerView::backdropClosesTheMenu()
{
    startFocus();
    build(false);
    click(button(u"more-horizontal"_qs));
    QVERIFY(m_player->menu()->isVisible());
    // The bar is blurred while the menu is open, and clear again after.
    settleAnimations();
    QCOMPARE(ui::layer(m_player->bar())->state().blurRadius, 4.0);
    // A spot near the left end, away from the fan of buttons, so the press lands on the menu's
    // background.
    QTest::mouseClick(m_player->menu(), Qt::LeftButton, {}, QPoint(20, 30));
    ui::flush();
    QVERIFY(!model().contextMenuActive());
    // Closing the menu must not act on the session underneath.
    QVERIFY(state() == SessionState::session);
    settleAnimations();
    QCOMPARE(ui::layer(m_player->bar())->state().blurRadius, 0.0);
}

// Both rows have to end with the same places; they differ in whether there is a movement on the
// way.
void TestMiniPlayerView::menuFansOut_data()
{
    QTest::addColumn<bool>("animated");
    QTest::newRow("on a spring") << true;
    QTest::newRow("animations off") << false;
}

void TestMiniPlayerView::menuFansOut()
{
    QFETCH(bool, animated);
    app().appState()->setDisableAnimation(!animated);
    startFocus();
    build(false);
    click(button(u"more-horizontal"_qs));
    MiniPlayerMenu* menu = m_player->menu();
    QVERIFY(menu->isSliding());
    // The spot where the buttons are stacked, and from which the expected places are worked out.
    const QPoint stack = menu->stackPoint();
    // Reads the positions anew on each call, so it can be used both before and after the movement.
    const auto xs = [menu] {
        QList<int> placed;
        for (CircularButton* b : menu->buttons())
            placed << b->x();
        return placed;
    };
    // The five buttons fan out to the left in steps of 44: the first stays at the stack and the
    // last ends 4 × 44 = 176 away from it.
    const QList<int> out{stack.x(), stack.x() - 44, stack.x() - 88, stack.x() - 132, stack.x() - 176};
    if (animated) {
        // Stacked and unseen at first, then out at their places once the spring has settled.
        QCOMPARE(xs(), QList<int>(5, stack.x()));
        QCOMPARE(ui::layer(menu->buttons().last())->state().opacity, 0.0);
        advance(50ms);
        // A spring may overshoot its target, so shortly after the start the slide may be above 1,
        // but not by as much as 0.2.
        QVERIFY(menu->slide() > 0 && menu->slide() < 1.2);
        settleAnimations();
    }
    QCOMPARE(xs(), out);
    QCOMPARE(menu->slide(), 1.0);
    QCOMPARE(ui::layer(menu->buttons().last())->state().opacity, 1.0);
    // The close button sits one step to the right of the stack, outside the fan.
    QCOMPARE(menu->closeButton()->x(), stack.x() + 44);
}

void TestMiniPlayerView::clickOnTheStripOpensTheTimer()
{
    startFocus();
    // Starts from another page, as the return to the main page would otherwise not show.
    app().appState()->navigateToActiveMenu(MainMenuSelector::Analytics());
    // With a width of 600 the click lands at x = 300 + 40 = 340, at half the height of the strip.
    build(false, 600);
    // An empty place between the left block and the clock.
    QTest::mouseClick(m_player, Qt::LeftButton, {}, QPoint(m_player->width() / 2 + 40, 40));
    QVERIFY(app().appState()->activeMenu() == MainMenuSelector::Main());
}

// The keys belong to the floating window alone: in the main window both leave the breathing
// exercise running.
void TestMiniPlayerView::breathingKeys_data()
{
    QTest::addColumn<bool>("floating");
    QTest::addColumn<int>("key");
    QTest::addColumn<SessionState>("after");
    QTest::newRow("floating, Return skips") << true << int(Qt::Key_Return) << SessionState::session;
    QTest::newRow("floating, Escape cancels") << true << int(Qt::Key_Escape) << SessionState::idle;
    QTest::newRow("main window, Return") << false << int(Qt::Key_Return) << SessionState::breathe;
    QTest::newRow("main window, Escape") << false << int(Qt::Key_Escape) << SessionState::breathe;
}

void TestMiniPlayerView::breathingKeys()
{
    QFETCH(bool, floating);
    QFETCH(int, key);
    QFETCH(SessionState, after);
    // Leaves the machine in the breathing state, which the keys are meant to end.
    startFocus(false);
    setFloating(floating);
    QVERIFY(state() == SessionState::breathe);
    build(floating);
    // The breathing block is shown in the floating form; in the main window the left slot has no
    // key at all.
    QCOMPARE(m_player->leftSlot()->key(), floating ? u"breathing"_qs : QString());
    // The fetched column hides the method of the same name, hence the explicit this.
    this->key(Qt::Key(key));
    m_fixture->scheduler->advance(200ms);
    QCOMPARE(toString(state()), toString(after));
}

void TestMiniPlayerView::editorsByKey()
{
    startFocus();
    build(false);
    MiniPlayerFreeBlock* block = freeBlock();
    QVERIFY(block);
    key(Qt::Key_I, Qt::ControlModifier);
    QVERIFY(model().activePopover() == MiniPlayerViewModel::PopoverToggle::intention);
    QVERIFY(block->intentionInput());
    QVERIFY(!block->line()->isVisible());
    // The input starts with the running intention and takes the keyboard.
    auto* field = block->intentionInput()->findChild<QLineEdit*>();
    QVERIFY(field);
    QCOMPARE(field->text(), u"Write the report"_qs);
    // Focus arrives through the event loop, so the check is repeated until it holds.
    QTRY_VERIFY(field->hasFocus());
    // While it has the keyboard, the category key is off.
    key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // Longer than the 0.15 seconds that a switch between editors takes, so a delayed switch to the
    // category would have shown by now.
    advance(200ms);
    QVERIFY(model().activePopover() == MiniPlayerViewModel::PopoverToggle::intention);
    // Return submits the intention to the running session.
    field->selectAll();
    // The old text is selected, so typing replaces it and "Plan" alone is submitted.
    QTest::keyClicks(field, u"Plan"_qs);
    QTest::keyClick(field, Qt::Key_Return);
    ui::flush();
    QCOMPARE(app().sessionMachine().mainTask(), u"Plan"_qs);
}

// Covers the change from one open editor to the other, which goes through a short moment with
// neither of them open.
void TestMiniPlayerView::secondEditorWaitsForTheFirst()
{
    startFocus();
    setFloating(true);
    build(true);
    MiniPlayerFreeBlock* block = freeBlock();
    click(block->line());
    QVERIFY(block->intentionInput());
    click(block->pill());
    // The intention closes at once; the typeahead opens 0.15 s later.
    QVERIFY(!model().activePopover());
    QVERIFY(!block->intentionInput());
    QVERIFY(block->line()->isVisibleTo(block));
    // After 100 ms the typeahead must still be closed; 60 ms more make 160, just past the delay of
    // 150.
    advance(100ms);
    QVERIFY(!block->projectTypeahead());
    advance(60ms);
    QVERIFY(model().activePopover() == MiniPlayerViewModel::PopoverToggle::project);
    QVERIFY(block->projectTypeahead());
    // The typeahead stands in for the pill, as the intention input does for the line.
    QVERIFY(!block->pill()->isVisibleTo(block));
}

void TestMiniPlayerView::lineAndPillClickOnlyWhenFloating_data()
{
    QTest::addColumn<bool>("floating");
    QTest::newRow("main window") << false;
    QTest::newRow("floating window") << true;
}

void TestMiniPlayerView::lineAndPillClickOnlyWhenFloating()
{
    QFETCH(bool, floating);
    startFocus();
    setFloating(floating);
    // On any page but the main one, a click that fell through to the strip would be noticed, as it
    // would open the timer.
    app().appState()->navigateToActiveMenu(MainMenuSelector::Analytics());
    build(floating);
    MiniPlayerFreeBlock* block = freeBlock();
    click(block->line());
    // The expected value is the form itself: the click opens the editor in the floating window and
    // does nothing in the main one.
    QCOMPARE(model().activePopover() == MiniPlayerViewModel::PopoverToggle::intention, floating);
    // Closes the first editor, so the click on the pill opens the second one directly and not
    // after the delay of a switch.
    if (floating) {
        model().clearActivePopover();
        ui::flush();
    }
    click(block->pill());
    QCOMPARE(model().activePopover() == MiniPlayerViewModel::PopoverToggle::project, floating);
    // A disabled line or pill keeps the click from the strip too.
    QVERIFY(app().appState()->activeMenu() == MainMenuSelector::Analytics());
}

void TestMiniPlayerView::typeaheadPicksACategory()
{
    startFocus();
    setFloating(true);
    build(true);
    MiniPlayerFreeBlock* block = freeBlock();
    click(block->pill());
    // The block hands out its typeahead as a more general type, so the cast also checks which view
    // is in place.
    auto* typeahead = qobject_cast<MiniPlayerProjectTypeahead*>(block->projectTypeahead());
    QVERIFY(typeahead);
    QVERIFY(!typeahead->typeahead().model().items().isEmpty());
    // Copied out before the choice is made, so the comparison does not depend on the list
    // afterwards. The first item has to stand for an existing category.
    const Project chosen = *typeahead->typeahead().model().items().constFirst().existingProject();
    // Nothing is selected until a key or the pointer selects a row.
    QTest::keyClick(typeahead->typeaheadView()->field()->textField(), Qt::Key_Down);
    // With no row selected Return would have nothing to pick; the Down key before it selects the
    // first one.
    QTest::keyClick(typeahead->typeaheadView()->field()->textField(), Qt::Key_Return);
    ui::flush();
    QVERIFY(!model().activePopover());
    QCOMPARE(model().getActiveProject().id, chosen.id);
    // The choice has to reach both the model and the label of the pill.
    QCOMPARE(block->pillTitle()->text(), chosen.title);
}

void TestMiniPlayerView::notesPostponeTheReflection()
{
    // init() switches the reflection off, so this test has to turn it on before it stops the
    // session.
    app().appState()->setShowReflectionOnTaskEnd(true);
    startFocus();
    setFloating(true);
    m_fixture->scheduler->advance(60s);
    QVERIFY(app().sessionTimerService().stopWorking());
    m_fixture->scheduler->advance(200ms);
    QVERIFY(state() == SessionState::session_reflect);
    build(true);
    auto* reflection = qobject_cast<MiniPlayerReflectionBlock*>(m_player->leftSlot()->currentWidget());
    QVERIFY(reflection);
    click(reflection->notesField());
    QVERIFY(model().activePopover() == MiniPlayerViewModel::PopoverToggle::notes);
    QVERIFY(reflection->popover());
    // The popover opens through the event loop, so its visibility is polled.
    QTRY_VERIFY(reflection->popover()->isVisible());
    auto* area = reflection->popover()->findChild<TextArea*>();
    QVERIFY(area);
    QVERIFY(area->width() >= 320 && area->height() >= 120);
    // Each edit pushes the automatic submit a minute on.
    for (int i = 0; i < 3; ++i) {
        // Three rounds of 50 seconds make 150, well past the one-minute limit, yet the reflection
        // stays because each round ends with an edit.
        advance(50s);
        QTest::keyClicks(area->textView(), u"ok "_qs);
        ui::flush();
        QVERIFY(state() == SessionState::session_reflect);
    }
    QCOMPARE(reflection->notes()->text(), u"ok ok ok "_qs);
    // Now without an edit: 50 seconds after the last one the reflection is still open, and 15 more
    // make 65, past the minute.
    advance(50s);
    QVERIFY(state() == SessionState::session_reflect);
    // Becomes null when the popover is deleted, so its end can be checked without touching a dead
    // object.
    const QPointer<ui::PopoverWindow> popover = reflection->popover();
    advance(15s);
    QVERIFY(state() != SessionState::session_reflect);
    // Leaving the reflection closes its popover.
    QVERIFY(!model().activePopover());
    QTRY_VERIFY(!popover);
}

// The button needs both conditions, so one row has the right window without a running session and
// another a running session in the wrong window.
void TestMiniPlayerView::notesButtonOnlyInTheFloatingWindowWhileRunning_data()
{
    QTest::addColumn<bool>("floating");
    QTest::addColumn<SessionState>("reached");
    QTest::addColumn<bool>("shown");
    QTest::newRow("floating, idle") << true << SessionState::idle << false;
    QTest::newRow("floating, focus") << true << SessionState::session << true;
    QTest::newRow("floating, break") << true << SessionState::rest << true;
    QTest::newRow("main window, focus") << false << SessionState::session << false;
}

// Before the clock, in the floating window, during a focus session or a break only.
void TestMiniPlayerView::notesButtonOnlyInTheFloatingWindowWhileRunning()
{
    QFETCH(bool, floating);
    QFETCH(SessionState, reached);
    QFETCH(bool, shown);
    setFloating(floating);
    if (reached == SessionState::session)
        startFocus();
    if (reached == SessionState::rest)
        QVERIFY(app().sessionTimerService().startBreak());
    m_fixture->scheduler->advance(200ms);
    QVERIFY(state() == reached);
    build(floating);
    settleAnimations();
    QWidget* notes = m_player->notesButton();
    // The button may not exist at all, so the pointer is tested before its visibility.
    QCOMPARE(bool(notes) && notes->isVisibleTo(m_player), shown);
    // Both positions are mapped to the strip, because the two widgets may have different parents.
    if (shown)
        QVERIFY(notes->mapTo(m_player, QPoint()).x() < m_player->clock()->mapTo(m_player, QPoint()).x());
}

// The button opens the notes popover through the model; what is typed there reaches the session when it
// closes; leaving the running state takes the button and its popover away.
void TestMiniPlayerView::notesButtonOpensTheScratchpad()
{
    setFloating(true);
    startFocus();
    build(true);
    settleAnimations();
    // Hides the method of the same name, so from here on "button" is the scratchpad button.
    auto* button = m_player->notesButton()->findChild<CircularButton*>(u"ScratchpadMiniButton"_qs);
    click(button);
    QVERIFY(model().activePopover() == MiniPlayerViewModel::PopoverToggle::notes);
    ui::PopoverWindow* popover = nullptr;
    // The search is repeated with each poll, as the popover may not exist yet at the first one.
    QTRY_VERIFY((popover = m_player->notesButton()->findChild<ui::PopoverWindow*>()) && popover->isVisible());
    auto* area = popover->findChild<TextArea*>();
    QVERIFY(area);
    advance(100ms);
    QTest::keyClicks(area->textView(), u"in the strip"_qs);
    const QPointer<ui::PopoverWindow> first = popover;
    // Closes the popover through the model, and this closing is what hands the typed text to the
    // session.
    model().clearActivePopover();
    ui::flush();
    // Either outcome is accepted, a deleted popover or a hidden one.
    QTRY_VERIFY(!first || !first->isVisible());
    QCOMPARE(app().sessionMachine().formReflectNotes(), u"in the strip"_qs);
    // Opened a second time, so that the session ends while the popover is showing.
    click(button);
    QTRY_VERIFY((popover = m_player->notesButton()->findChild<ui::PopoverWindow*>()) && popover->isVisible());
    const QPointer<ui::PopoverWindow> open = popover;
    QVERIFY(app().sessionTimerService().abandonSession());
    advance(200ms);
    settleAnimations();
    QVERIFY(!model().activePopover());
    QTRY_VERIFY(!open || !open->isVisible());
    QTRY_VERIFY(!m_player->notesButton());
}

void TestMiniPlayerView::idleBarIsEmptyAndBreakGreysTheRow()
{
    // Sets the idle timer to a ten-minute break, the case in which the row loses its colour.
    app().idleViewModel().updateTotalSecond(600, BaseType::rest);
    build(false);
    QCOMPARE(m_player->progressBar()->ratio(), 0.0);
    QCOMPARE(ui::layer(m_player->row())->state().saturation, 0.0);
    const QImage image = grabView(*m_window, ui::Appearance::light);
    // Cuts out the top 4 rows of pixels, which is the height of the progress bar.
    const QImage bar = image.copy(0, 0, image.width(), 4);
    // An empty bar is the grey track alone, the same at both ends.
    QCOMPARE(bar.pixelColor(2, 2), bar.pixelColor(bar.width() - 3, 2));
    // A 25-minute focus brings the colour back on the strip already on screen, without building it
    // again.
    app().idleViewModel().updateTotalSecond(1500, BaseType::session);
    ui::flush();
    QCOMPARE(ui::layer(m_player->row())->state().saturation, 1.0);
}

// Ten minutes of a running focus redraw the clock and the bar once a second, and nothing else in the strip.
void TestMiniPlayerView::clockAndBarAloneRepaint()
{
    startFocus();
    build(false);
    // Lets the opening animations finish before the counter is attached, so their repaints are not
    // counted.
    settleAnimations();
    PaintCounter counter(m_player);
    // The width that the clock has to keep through all 600 steps.
    const int clockWidth = m_player->clock()->width();
    for (int second = 0; second < 600; ++second) {
        advance(1000ms);
        // Digits of equal width: the clock neither jitters nor truncates.
        QCOMPARE(m_player->clock()->width(), clockWidth);
    }
    // One paint a second gives about 600. The upper limit of 601 allows one extra paint, while the
    // lower one shows that the clock really kept running.
    QVERIFY(counter.counts.value(m_player->clock()) >= 500);
    QVERIFY(counter.counts.value(m_player->clock()) <= 601);
    QVERIFY(counter.counts.value(m_player->progressBar()) <= 601);
    // Goes through every widget that was painted at least once; one that was never painted has no
    // entry and needs no check.
    for (auto it = counter.counts.cbegin(); it != counter.counts.cend(); ++it) {
        auto* widget = qobject_cast<QWidget*>(it.key());
        if (widget == m_player->clock() || widget == m_player->progressBar())
            continue;
        // Containers under the two may be painted with them; no control or text is.
        const bool leaf = qobject_cast<CircularButton*>(widget) || qobject_cast<ui::Text*>(widget);
        QVERIFY2(!leaf || it.value() == 0, qPrintable(QString::fromLatin1(widget->metaObject()->className()) +
                                                      u' ' + QString::number(it.value())));
    }
}

void TestMiniPlayerView::idleStartKey_data()
{
    QTest::addColumn<bool>("overlay");
    QTest::newRow("starts") << false;
    QTest::newRow("not under an overlay") << true;
}

void TestMiniPlayerView::idleStartKey()
{
    QFETCH(bool, overlay);
    build(false);
    // Set after the strip is built, so the key has to follow the current value and not the one at
    // construction.
    app().appState()->setAnyOverlayViewisShown(overlay);
    key(Qt::Key_Return, Qt::ControlModifier);
    m_fixture->scheduler->advance(200ms);
    // One comparison for both rows: the session starts exactly when there is no overlay.
    QCOMPARE(state() != SessionState::idle, !overlay);
    QCOMPARE(usage(), overlay ? QStringList{} : QStringList{u"StartSession"_qs});
}

// With the todo feature on, the todo a session would work on takes the free block's place; its row opens the
// timer.
void TestMiniPlayerView::todoRowStandsIn()
{
    // The flag is read from the stored feature flags, as text, so it is saved before the model is
    // asked and the strip is built.
    FeatureFlagManager::featureFlagRepository(Defaults::standard())
        ->save({{FeatureFlagManager::SHOW_INTENTION_LIST, u"true"_qs}});
    QVERIFY(model().isTodoEnabled());
    TodoStruct todo;
    todo.id = u"plan"_qs;
    todo.title = u"Draft the plan"_qs;
    app().todoSortableList().setItems({todo});
    build(false);
    QCOMPARE(m_player->leftSlot()->key(), u"idleTodo"_qs);
    QVERIFY(!freeBlock());
    auto* row = m_player->findChild<QWidget*>(u"TodoActiveSessionView"_qs);
    QVERIFY(row);
    auto* todoRow = qobject_cast<TodoActiveSessionView*>(row);
    QVERIFY(todoRow);
    QCOMPARE(todoRow->props().title, u"Draft the plan"_qs);
    QCOMPARE(todoRow->props().variant.kind(), TodoItemVariant::Kind::idle);
    // Its box does nothing here.
    QTest::mouseClick(todoRow->checkbox(), Qt::LeftButton, {}, todoRow->checkbox()->rect().center());
    // The click on the box must neither open the timer nor be passed on to the row, whose own
    // click does open it.
    QVERIFY(!app().appState()->isTimerExpanded());
    saveScreenshot(*m_window, u"idle-todo-strip"_qs);
    click(row);
    QVERIFY(app().appState()->isTimerExpanded());
    // Without a todo the free block returns.
    app().todoSortableList().setItems({});
    ui::flush();
    QCOMPARE(m_player->leftSlot()->key(), u"idleFree"_qs);
}

// The window button switches the form; right after the switch to the floating window the frame blinks six
// times in the category's colour and goes.
void TestMiniPlayerView::windowButtonSwitchesAndFrameBlinks()
{
    startFocus();
    build(false);
    // The button carries its icon's name, so the change of form can be read from the object name.
    QCOMPARE(m_player->windowButton()->objectName(), u"minimize-2"_qs);
    click(m_player->windowButton());
    QVERIFY(model().isMiniPlayerWindow());
    QCOMPARE(m_player->windowButton()->objectName(), u"maximize-2"_qs);
    QList<double> opacities;
    // Moves one blink interval at a time and notes the opacity while the frame shows. Five
    // readings are expected, since the frame is gone at the sixth tick.
    for (int tick = 0; tick < 6; ++tick) {
        advance(MiniPlayerViewModel::BLINK_INTERVAL);
        if (m_player->blinkingFrame()->isVisible())
            opacities << m_player->blinkingFrame()->opacity();
    }
    QCOMPARE(opacities.size(), 5); // the sixth tick ends the blink
    QVERIFY(opacities.contains(0.5));
    QVERIFY(!m_player->blinkingFrame()->isVisible());
}

// Walks a single app through its states in order and saves a picture of the strip in each. The
// checks between the pictures make sure that the wanted state was really reached.
void TestMiniPlayerView::screenshots()
{
    // Saves both forms, each in a new window: 380 wide for the floating strip in one pane, and 800
    // for the main window in two. Settling twice moves the app's time on by 3 seconds.
    const auto shoot = [this](const QString& name) {
        for (const bool floating : {false, true}) {
            setFloating(floating);
            build(floating, floating ? 380 : 800);
            settleAnimations();
            saveScreenshot(*m_window, name + (floating ? u"-floating"_qs : u"-strip"_qs));
            m_window.reset();
        }
    };
    const auto shootMenu = [this](const QString& name) {
        build(false, 800);
        click(button(u"more-horizontal"_qs));
        settleAnimations();
        saveScreenshot(*m_window, name);
        m_window.reset();
        // Whether the menu is open is held by the model and outlives the window, so it is closed
        // here; otherwise the next strip would start with its menu open.
        model().toggleContextMenuActive(false);
    };
    shoot(u"idle"_qs);
    QVERIFY(app().sessionTimerService().startBreak());
    m_fixture->scheduler->advance(200ms);
    QVERIFY(state() == SessionState::rest);
    m_fixture->scheduler->advance(1min);
    shoot(u"rest"_qs);
    shootMenu(u"rest-menu"_qs);
    // Long enough to run past the end of the break, so the machine stands in rest_end.
    m_fixture->scheduler->advance(60min);
    QVERIFY(state() == SessionState::rest_end);
    shoot(u"rest-end"_qs);
    // Ends the break, so that the focus after it starts from idle.
    QVERIFY(app().sessionTimerService().abandonSession());
    m_fixture->scheduler->advance(200ms);

    // Keeps the breathing exercise, which has to be still running after the pictures for
    // skipBreathe() to succeed.
    startFocus(false);
    shoot(u"breathe"_qs);
    QVERIFY(app().sessionTimerService().skipBreathe());
    m_fixture->scheduler->advance(200ms);
    m_fixture->scheduler->advance(5min);
    shoot(u"session"_qs);
    shootMenu(u"session-menu"_qs);
    QVERIFY(app().sessionTimerService().togglePause());
    shoot(u"paused"_qs);
    // The same call resumes the session; without it the next half hour would not bring it to its
    // end.
    QVERIFY(app().sessionTimerService().togglePause());
    m_fixture->scheduler->advance(30min);
    QVERIFY(state() == SessionState::session_end);
    shoot(u"session-end"_qs);
    // Turned on just before the stop, which then leads to the reflection instead of ending at
    // once.
    app().appState()->setShowReflectionOnTaskEnd(true);
    QVERIFY(app().sessionTimerService().stopWorking());
    m_fixture->scheduler->advance(200ms);
    QVERIFY(state() == SessionState::session_reflect);
    shoot(u"reflect"_qs);
}

int main(int argc, char** argv)
{
    // Set before the application is created, so that the application starts with this one screen
    // of 1440 by 900.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestMiniPlayerView test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_miniplayerview.moc"
