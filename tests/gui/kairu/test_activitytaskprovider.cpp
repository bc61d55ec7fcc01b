/*
 * Runs ActivityTaskProvider, the view that shows the running session's task text with its edit
 * link and category tag, over a whole app on virtual time. A test first brings the engine into a
 * state through the session timer service, then build() puts the view in an active window, and
 * clicks or keys act on it. Results are read back from the session machine, the project service
 * and the app state as well as from the view's own labels. Scheduler work does not run by itself
 * here, so an input has to be followed by turn() or by an advance of the scheduler before its
 * effect is checked.
 */
#include "AppFixture.h"
#include "app/design/AppTheme.h"
#include "app/design/Palette.h"
#include "app/design/TodoSortableList.h"
#include "app/engine/ActiveSessionRepresentable.h"
#include "app/engine/SessionEventParams.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/growth/FeatureFlagManager.h"
#include "app/model/Localization.h"
#include "app/settings/Defaults.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "gui/design/FocusAwareTextField.h"
#include "gui/design/NativeTextField.h"
#include "gui/design/ViewFixtures.h"
#include "gui/input/ActivityTaskProvider.h"
#include "gui/input/TaskSuggestionInputView.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

// Puts a fixed id over whatever create() set, so that a test can tell by id which category became
// active.
Project category(const QString& id, const QString& title)
{
    Project project = Project::create(title);
    project.id = id;
    return project;
}

// Sets the three tips that guard the intention and the tag to one value. With true a click acts at
// once; with false the first click shows a tip instead.
TutorialItems allTips(bool finished)
{
    TutorialItems items;
    for (TutorialItemKey key : {TutorialItemKey::changeCategory, TutorialItemKey::changeIntention,
                                TutorialItemKey::scheduleSessionAfterBreak})
        items[key] = finished;
    return items;
}

} // namespace

class TestActivityTaskProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test calls init and cleanup around each data row, not just around each test function, so
    // no row sees the session, tips or sheet another one left.
    void init();
    void cleanup();

    void editReachesTheRunningSession_data();
    void editReachesTheRunningSession();
    void refusedEditChangesNothing();
    void categoryPick_data();
    void categoryPick();
    void tipsGateBothControls_data();
    void tipsGateBothControls();
    void coloursAndStylingByState_data();
    void coloursAndStylingByState();
    void taskNameFollowsThePublishedSessionWhileShown();
    void todoSessionShowsTheTodoRow();
    void intentionIsDrawnVerbatim();
    void screenshots_data();
    void screenshots();

private:
    App& app() { return *m_fixture->app; }
    AppState& appState() { return *app().appState(); }
    SessionState state() { return app().sessionMachine().state(); }
    // With skipBreathe false the engine stays in its breathing state, where it refuses edits.
    void startFocus(bool skipBreathe = true);
    void startBreak();
    void build();
    void turn();
    void click(QWidget* widget);
    // Null while no field is open, since the cast of a null intentionField() is null too. The view
    // itself must exist, so build() comes first.
    QLineEdit* fieldLine() const
    {
        auto* field = qobject_cast<TaskSuggestionInputView*>(m_view->intentionField());
        return field ? field->field()->textField() : nullptr;
    }

    // Declared before the window so that, with members destroyed in reverse order, the widgets go
    // while the app they were built from still stands.
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window through the parent link its layout sets. It is good from build() until
    // that window is reset.
    ActivityTaskProvider* m_view = nullptr;
};

// The translations are needed because one test compares the edit link with the plain English
// "Edit".
void TestActivityTaskProvider::initTestCase()
{
    initViewTests();
    QVERIFY(installTranslations(*QCoreApplication::instance()));
}

// Leaves an app that is started but has no session; each test picks its own state from there.
void TestActivityTaskProvider::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
    // Finished tips let clicks through to the controls. tipsGateBothControls sets them back to
    // unfinished for itself.
    appState().setTutorialItem(allTips(true));
    app().projectService().setActiveProjects({category(u"w"_qs, u"Work"_qs), category(u"r"_qs, u"Read"_qs)});
}

// The window goes first because the view in it was built with the app's view context; m_view is
// cleared as its widget went with the window.
void TestActivityTaskProvider::cleanup()
{
    m_window.reset();
    m_view = nullptr;
    m_fixture.reset();
}

// Starts a focus session titled "Write the report", the text later checks compare with. It has to
// run before build() where a test wants the view to open on that session.
void TestActivityTaskProvider::startFocus(bool skipBreathe)
{
    StartSessionParams params;
    params.title = u"Write the report"_qs;
    params.skipBreathe = skipBreathe;
    QVERIFY(app().sessionTimerService().startSession(params));
    // The virtual clock moves only when told to, so what the start put on the scheduler for the
    // next 200 ms runs here.
    m_fixture->scheduler->advance(200ms);
}

// Reaches the break by way of a focus session that is given up at once, and checks that the engine
// really is at rest before the caller builds the view.
void TestActivityTaskProvider::startBreak()
{
    startFocus();
    QVERIFY(app().sessionTimerService().abandonSession());
    QVERIFY(app().sessionTimerService().startBreak());
    m_fixture->scheduler->advance(200ms);
    QVERIFY(state() == SessionState::rest);
}

// Makes a new window and view for the state the engine is in now. A test may call it again after a
// change of state, as screenshots() does.
void TestActivityTaskProvider::build()
{
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    m_view = new ActivityTaskProvider(app().viewContext());
    layout->addWidget(m_view);
    // The stretch takes up the spare height, so the view stays at the top with the height it asks
    // for.
    layout->addStretch();
    m_window->resize(480, 300);
    QVERIFY(showActive(*m_window));
    turn();
}

// Lets one input take full effect. The first flush and event round deliver what is posted,
// runDue() runs the scheduler's due work, and the second round takes in the updates that work
// caused. Leaving out the last two steps would let a check read labels from before the scheduler
// ran.
void TestActivityTaskProvider::turn()
{
    ui::flush();
    QCoreApplication::processEvents();
    m_fixture->scheduler->runDue();
    ui::flush();
    QCoreApplication::processEvents();
}

// Sends the click straight to the widget's centre. A control the view does not have in its present
// state arrives as null and fails the check here.
void TestActivityTaskProvider::click(QWidget* widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    turn();
}

void TestActivityTaskProvider::editReachesTheRunningSession_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("confirmWithReturn");
    QTest::addColumn<QString>("typed");
    // What the machine's main task and the view's taskName() must both read in the end.
    QTest::addColumn<QString>("expected");
    QTest::newRow("click, Return") << false << true << u"Plan the week"_qs << u"Plan the week"_qs;
    QTest::newRow("Ctrl+I, Return") << true << true << u"Plan the week"_qs << u"Plan the week"_qs;
    QTest::newRow("click, focus lost") << false << false << u"Read"_qs << u"Read"_qs;
    // Three spaces count as no text. QString() is null, but Qt compares null and empty strings as
    // equal, so either result passes.
    QTest::newRow("blank: the engine's empty intention") << false << true << u"   "_qs << QString();
}

// Follows one edit from opening the field to the engine: the field opens with the old text, takes
// the new one, hands it to the session machine on Return or on loss of focus, and gives way to the
// label again.
void TestActivityTaskProvider::editReachesTheRunningSession()
{
    QFETCH(bool, byKey);
    QFETCH(bool, confirmWithReturn);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    startFocus();
    build();
    QCOMPARE(m_view->taskName(), u"Write the report"_qs);
    if (byKey)
        QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
    else
        click(m_view->intentionButton());
    turn();
    QVERIFY(m_view->showEditTaskName());
    // The field is asked for its focus only after another 100 ms of virtual time.
    m_fixture->scheduler->advance(100ms);
    turn();
    QLineEdit* line = fieldLine();
    QVERIFY(line);
    QVERIFY(line->hasFocus());
    QCOMPARE(line->text(), u"Write the report"_qs);
    QVERIFY(!m_view->intentionButton()->isVisible());
    // Typing replaces the selection; without it the new text would be added to "Write the report".
    line->selectAll();
    QTest::keyClicks(line, typed);
    if (confirmWithReturn) {
        // Return applies the text; the field stays until it loses the keyboard.
        QTest::keyClick(line, Qt::Key_Return);
        turn();
        QCOMPARE(app().sessionMachine().mainTask(), expected);
    }
    // Takes the keyboard from the field. In the Return rows this merely closes it, while in the
    // "focus lost" row it is also what applies the text.
    m_window->setFocus(Qt::MouseFocusReason);
    turn();
    turn();
    QCOMPARE(app().sessionMachine().mainTask(), expected);
    QVERIFY(!m_view->showEditTaskName());
    QVERIFY(m_view->intentionButton()->isVisible());
    // The label is compared with the machine's display name and not with `expected`, because after
    // a blank edit the main task is empty and the two need not be the same text.
    QCOMPARE(m_view->intention()->text(), app().sessionMachine().displayedMainTaskName());
    QCOMPARE(m_view->taskName(), expected);
    QVERIFY(state() == SessionState::session);
}

// Calls the two submit handlers directly, one with a text and one with a suggestion that also
// carries a category, and checks that neither gets past the engine.
void TestActivityTaskProvider::refusedEditChangesNothing()
{
    // While breathing the engine takes no change of the session.
    startFocus(false);
    QVERIFY(state() == SessionState::breathe);
    build();
    const QString before = app().sessionMachine().mainTask();
    const Project category = app().projectService().activeProject();
    m_view->handleSubmit(u"Something else"_qs);
    // The local variable `category` hides the helper of that name, so the helper is called as
    // ::category.
    m_view->handleSubmitSuggestion({u"Other"_qs, ::category(u"r"_qs, u"Read"_qs)});
    turn();
    QCOMPARE(app().sessionMachine().mainTask(), before);
    QCOMPARE(app().projectService().activeProject().id, category.id);
    QVERIFY(state() == SessionState::breathe);
    // The view may have no intention label while breathing; its text is checked only if it is
    // there.
    if (m_view->intention())
        QCOMPARE(m_view->intention()->text(), app().sessionMachine().displayedMainTaskName());
}

void TestActivityTaskProvider::categoryPick_data()
{
    QTest::addColumn<bool>("focusAfterwards");
    QTest::newRow("preference off: the text stays") << false;
    QTest::newRow("preference on: the field opens") << true;
}

// Clicking the tag opens the project list as a sheet in the app state. The test then plays the
// list's part by calling the sheet's action with "Read", and checks the category, the task text
// and whether the preference opened the field.
void TestActivityTaskProvider::categoryPick()
{
    QFETCH(bool, focusAfterwards);
    appState().setAutomaticallyFocusOnIntentionFieldWhenChoosingCategory(focusAfterwards);
    startFocus();
    build();
    QVERIFY(m_view->tag());
    click(m_view->tag());
    QVERIFY(appState().sheet().has_value());
    const auto* list = appState().sheet()->payload<SheetType::ProjectList>();
    QVERIFY(list);
    QVERIFY(!list->multiAction);
    QVERIFY(list->initialSelection.isEmpty());
    // `list` points into the sheet held by the app state. The action is copied out first, so it
    // stays whole even if calling it replaces or closes that sheet.
    const auto pick = list->action;
    pick(category(u"r"_qs, u"Read"_qs));
    turn();
    QCOMPARE(app().projectService().activeProject().id, u"r"_qs);
    // Only the category changed.
    QCOMPARE(app().sessionMachine().mainTask(), u"Write the report"_qs);
    QCOMPARE(m_view->showEditTaskName(), focusAfterwards);
    QCOMPARE(bool(m_view->intentionField()), focusAfterwards);
}

void TestActivityTaskProvider::tipsGateBothControls_data()
{
    QTest::addColumn<bool>("onBreak");
    // False stands for the category tag.
    QTest::addColumn<bool>("intention"); // the control clicked: the intention, else the tag
    QTest::addColumn<TutorialItemKey>("key");
    QTest::newRow("session, intention") << false << true << TutorialItemKey::changeIntention;
    QTest::newRow("session, category") << false << false << TutorialItemKey::changeCategory;
    // On a break both controls wait for the same tip, while in a session each has its own.
    QTest::newRow("break, intention") << true << true << TutorialItemKey::scheduleSessionAfterBreak;
    QTest::newRow("break, category") << true << false << TutorialItemKey::scheduleSessionAfterBreak;
}

// Clicks the same control twice. With its tip unfinished the click must show that tip and nothing
// else; with the tip finished it must do its normal work.
void TestActivityTaskProvider::tipsGateBothControls()
{
    QFETCH(bool, onBreak);
    QFETCH(bool, intention);
    QFETCH(TutorialItemKey, key);
    if (onBreak)
        startBreak();
    else
        startFocus();
    appState().setTutorialItem(allTips(false));
    build();
    QWidget* control = intention ? m_view->intentionButton() : m_view->tag();
    click(control);
    // The tip shows and nothing else happens.
    QCOMPARE(appState().shownTutorialItem(), std::optional(key));
    QVERIFY(!m_view->showEditTaskName());
    QVERIFY(!appState().sheet().has_value());
    // Emptied by hand, so that a tip found after the second click could only have come from that
    // click.
    appState().setShownTutorialItem(std::nullopt);
    // Just this row's tip is finished. The other two stay open, which shows that the control does
    // not wait for them.
    TutorialItems items = allTips(false);
    items[key] = true;
    appState().setTutorialItem(items);
    click(control);
    QVERIFY(!appState().shownTutorialItem().has_value());
    if (intention)
        QVERIFY(m_view->showEditTaskName());
    else
        QVERIFY(appState().sheet().has_value());
}

// Both sides of each comparison use the colour's `light` member, so the rows do not depend on the
// appearance in use.
void TestActivityTaskProvider::coloursAndStylingByState_data()
{
    QTest::addColumn<bool>("onBreak");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("link");
    QTest::addColumn<QColor>("fieldBackground");
    QColor white(Qt::white);
    QColor faded = white;
    // The edit link on a break is the same white at 80 percent opacity.
    faded.setAlphaF(0.8f);
    QTest::newRow("focus") << false << DSBlack().light << DSDuplicateLightGray().withOpacity(0.7).light
                           << DSBackground().light;
    QTest::newRow("break") << true << white << faded << DSWhite().light;
}

void TestActivityTaskProvider::coloursAndStylingByState()
{
    QFETCH(bool, onBreak);
    QFETCH(QColor, text);
    QFETCH(QColor, link);
    QFETCH(QColor, fieldBackground);
    if (onBreak)
        startBreak();
    else
        startFocus();
    build();
    QCOMPARE(m_view->intention()->textStyle().color.light, text);
    QCOMPARE(m_view->intention()->textStyle().size, 21.0);
    QCOMPARE(m_view->editLink()->textStyle().color.light, link);
    QCOMPARE(m_view->editLink()->textStyle().size, 10.0);
    QCOMPARE(m_view->editLink()->text(), u"Edit"_qs);
    QVERIFY(m_view->intention()->isVisible() && m_view->editLink()->isVisible());
    // The field's look is a static function of the session state, so it can be checked before a
    // field is open.
    const TypeaheadInputStyling styling = ActivityTaskProvider::taskStyling(state());
    QCOMPARE(styling.backgroundColor.light, fieldBackground);
    QCOMPARE(styling.borderColor, DSInput());
    QCOMPARE(styling.maxWidth, 320.0);
    QCOMPARE(styling.cornerRadius, 24.0);
    // The field opened here carries that look.
    click(m_view->intentionButton());
    QVERIFY(m_view->intentionField());
}

// Changes the title from outside the view, once while it is shown and once while it is hidden. The
// hidden view must still hold "Second" after the engine has "Third", and must catch up on being
// shown.
void TestActivityTaskProvider::taskNameFollowsThePublishedSessionWhileShown()
{
    startFocus();
    build();
    // Only the title is given; the two nullopt values leave the other parts of the update unset.
    QVERIFY(app().sessionTimerService().updateActiveSession({u"Second"_qs, std::nullopt, std::nullopt}));
    turn();
    QCOMPARE(m_view->taskName(), u"Second"_qs);
    QCOMPARE(m_view->intention()->text(), u"Second"_qs);
    // Out of sight the subscription ends; shown again, the text is read anew.
    m_view->hide();
    QVERIFY(app().sessionTimerService().updateActiveSession({u"Third"_qs, std::nullopt, std::nullopt}));
    turn();
    QCOMPARE(m_view->taskName(), u"Second"_qs);
    m_view->show();
    turn();
    QCOMPARE(m_view->taskName(), u"Third"_qs);
}

void TestActivityTaskProvider::todoSessionShowsTheTodoRow()
{
    QStringList built;
    app().viewBuilders().todoActiveSessionView.registerBuilder(
        [&built](const ViewContext&, QWidget* parent, const TodoActiveSessionArgs& args) {
            built << args.todo.title;
            auto* row = new QWidget(parent);
            row->setObjectName(u"standIn"_qs);
            return row;
        });
    FeatureFlagManager::featureFlagRepository(Defaults::standard())
        ->save({{FeatureFlagManager::SHOW_INTENTION_LIST, u"true"_qs}});
    TodoStruct todo;
    todo.id = u"plan"_qs;
    todo.title = u"Draft the plan"_qs;
    app().todoSortableList().setItems({todo});
    StartSessionParams params;
    params.variant = StartSessionParams::Variant::todo;
    params.skipBreathe = true;
    QVERIFY(app().sessionTimerService().startSession(params));
    m_fixture->scheduler->advance(200ms);
    QVERIFY(dynamic_cast<const TodoActiveSession*>(app().sessionMachine().activeSession().get()));
    build();
    QVERIFY(m_view->todoRow());
    QCOMPARE(m_view->todoRow()->objectName(), u"standIn"_qs);
    // The last entry is compared because the row may be built more than once.
    QCOMPARE(built.constLast(), u"Draft the plan"_qs);
    // Maps the row's own top left corner into the view, so y is the gap above the row.
    QCOMPARE(m_view->todoRow()->mapTo(m_view, QPoint()).y(), ActivityTaskProvider::todoTopPadding);
    QVERIFY(!m_view->tag());
    QVERIFY(!m_view->intentionButton());
    // No Ctrl+I here.
    QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
    turn();
    QVERIFY(!m_view->showEditTaskName());
    QVERIFY(!m_view->intentionField());
}

// Uses a text shaped like a translation key, since an ordinary title would look the same whether
// or not the label translated it.
void TestActivityTaskProvider::intentionIsDrawnVerbatim()
{
    startFocus();
    build();
    // A text that is also a translation key stays as typed.
    QVERIFY(
        app().sessionTimerService().updateActiveSession({u"$edit_session"_qs, std::nullopt, std::nullopt}));
    turn();
    QCOMPARE(m_view->intention()->text(), u"$edit_session"_qs);
}

void TestActivityTaskProvider::screenshots_data()
{
    QTest::addColumn<ui::Appearance>("appearance");
    QTest::newRow("light") << ui::Appearance::light;
    QTest::newRow("dark") << ui::Appearance::dark;
}

// Takes four pictures for each appearance: session and break, each at rest and with the field
// open.
void TestActivityTaskProvider::screenshots()
{
    QFETCH(ui::Appearance, appearance);
    app().appTheme().setCurrentTheme(appearance == ui::Appearance::dark ? KairuTheme::dark
                                                                        : KairuTheme::light);
    // Created before anything is painted and read after the last picture, so warnings from both
    // windows are collected.
    PainterWarnings warnings;
    startFocus();
    build();
    saveScreenshot(*m_window, u"session"_qs);
    click(m_view->intentionButton());
    m_fixture->scheduler->advance(100ms);
    turn();
    QVERIFY(m_view->intentionField());
    saveScreenshot(*m_window, u"session-editing"_qs);
    // Drops the session's window before the state changes; the build() below sets m_view to the
    // new view.
    m_window.reset();
    // startBreak() would begin another focus session first. One is already running here, so it is
    // given up and the break started directly.
    QVERIFY(app().sessionTimerService().abandonSession());
    QVERIFY(app().sessionTimerService().startBreak());
    m_fixture->scheduler->advance(200ms);
    build();
    // The break screen's colour behind the white text.
    m_window->setAutoFillBackground(true);
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, QColor(0x3b, 0x82, 0xf6));
    m_window->setPalette(palette);
    saveScreenshot(*m_window, u"break"_qs);
    click(m_view->intentionButton());
    m_fixture->scheduler->advance(100ms);
    turn();
    saveScreenshot(*m_window, u"break-editing"_qs);
    QCOMPARE(warnings.take(), QStringList());
}

int main(int argc, char** argv)
{
    // Asked for before the application is made, because Qt picks its platform while constructing
    // it.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestActivityTaskProvider test;
    // qExec returns 0 when no test failed, which makes it the exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "test_activitytaskprovider.moc"
