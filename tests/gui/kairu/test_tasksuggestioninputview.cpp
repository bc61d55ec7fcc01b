/*
 * Drives a task text field with suggestions through real key and mouse events and checks what it
 * reports, where the keyboard focus goes and when app-wide shortcuts are blocked. The view is
 * bound to the test's own active flag and text, and its callbacks append to a list of strings, so
 * both directions of the data flow can be compared. A test usually stores past tasks, builds the
 * window, activates the field and then sends input, with turn() after a step to let deferred work
 * finish. Suggestions appear either in a separate popover window or in an overlay inside the
 * field's window, and both forms are covered.
 */
#include "AppFixture.h"
#include "app/design/AppTheme.h"
#include "app/growth/DebugFlagManager.h"
#include "app/input/TaskSuggestionInput.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/MainActorSessionTaskCoreDataRepository.h"
#include "app/store/ProjectService.h"
#include "gui/design/FocusAwareTextField.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/NativeTextField.h"
#include "gui/design/ViewFixtures.h"
#include "gui/design/XButton.h"
#include "gui/input/SuggestionRow.h"
#include "gui/input/SuggestionsView.h"
#include "gui/input/TaskSuggestionInputView.h"
#include "gui/shell/CursorManager.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/NonActivatingPopover.h"
#include "platform/ui/OverlayHost.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

class TestTaskSuggestionInputView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void keys_data();
    void keys();
    void tabWithNothingSelectedMovesFocus();
    void escape_data();
    void escape();
    void commandIStartsEditingOnlyWhenNoFieldEdits();
    void popoverKeepsTheKeyboardWithTheField();
    void overlayIsThereWhileEditingRowsOrNone();
    void typingHidesThePointerSoHoverWaitsForTheMouse();
    void clearButton_data();
    void clearButton();
    void flagOffDrawsAndBindsNothing();
    void removalMidEditGivesShortcutsBack();
    void screenshots_data();
    void screenshots();

private:
    App& app() { return *m_fixture->app; }
    AppState& appState() { return *app().appState(); }
    // The field in a window, with a second line edit after it in the focus chain.
    void build(RenderSuggestionVariant variant = RenderSuggestionVariant::popover,
               KSDisableList disableEscape = {KSDisableVariant::overlayViewIsShown()});
    void store(const QString& name, int minutesAgo);
    void setActive(bool active);
    void turn();
    // Needs a view that has its field; with the intention flag off field() is null and this must
    // not be called.
    QLineEdit* line() const { return m_view->field()->textField(); }

    // Declared before the window, so it is destroyed after it even if cleanup does not run.
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<QWidget> m_window;
    // Owned by the window through its layout. A test that deletes it early must also clear this
    // pointer.
    TaskSuggestionInputView* m_view = nullptr;
    QLineEdit* m_other = nullptr;
    // Bound both ways: a test sets it to start editing, and the view sets it back to false when
    // editing ends.
    bool m_active = false;
    QString m_text;
    // One entry per callback, in order of arrival, as a kind and its value, for example "enter
    // Write".
    QStringList m_calls;
    // Not reset between tests, so a task id is not used twice in a run.
    int m_stored = 0;
};

void TestTaskSuggestionInputView::initTestCase()
{
    initViewTests();
    // A failed check in initTestCase makes Qt Test skip the test functions, so none runs against
    // untranslated texts.
    QVERIFY(installTranslations(*QCoreApplication::instance()));
}

void TestTaskSuggestionInputView::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
    m_active = false;
    m_text.clear();
    m_calls.clear();
}

void TestTaskSuggestionInputView::cleanup()
{
    // The window goes first because its view was built on the app's view context, which belongs to
    // the fixture.
    m_window.reset();
    m_view = nullptr;
    m_fixture.reset();
    // The flag manager is shared by the whole process and outlives the fixture. Restoring it here
    // also covers a test that stopped at a failed check with the flag off.
    DebugFlagManager::shared().setState({{DebugFlagVariant::showIntention, true}});
}

// Leaves m_text and m_active as they are, so a text set beforehand is what the field starts with.
// A failed check in here ends this helper but not the calling test.
void TestTaskSuggestionInputView::build(RenderSuggestionVariant variant, KSDisableList disableEscape)
{
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    TaskSuggestionInputArgs args;
    // The bindings point at the members, so the view reads and writes them directly and they must
    // outlive it.
    args.isActive = ui::Binding<bool>::to(m_active);
    args.text = ui::Binding<QString>::to(m_text);
    args.options.onSuggestionClick = [this](const TaskSuggestionInput::SessionSuggestion& item) {
        m_calls << u"suggestion "_qs + item.suggestion;
    };
    args.options.onSetTypingDuration = [this](const DurationSuggestionBoxVariant& duration) {
        m_calls << u"duration "_qs + duration.displayedString();
    };
    args.options.onEnter = [this](const QString& text) { m_calls << u"enter "_qs + text; };
    args.options.onBlur = [this](const QString& text) { m_calls << u"blur "_qs + text; };
    args.options.onProjectSuggestionClick = [this](const Project& project) {
        m_calls << u"category "_qs + project.title;
    };
    args.options.renderSuggestionVariant = variant;
    args.disableKSEscapeWhen = std::move(disableEscape);
    m_view = new TaskSuggestionInputView(app().viewContext(), args);
    layout->addWidget(m_view);
    m_other = new QLineEdit;
    layout->addWidget(m_other);
    // Gives the second field the same shortcut block as the tested one, so it can stand for any
    // other field being edited.
    disableShortcutsWhileFocused(m_other, appState());
    layout->addStretch();
    m_window->resize(480, 420);
    // The window starts with the keyboard itself, not in a field.
    m_window->setFocusPolicy(Qt::ClickFocus);
    m_window->setFocus();
    QVERIFY(showActive(*m_window));
    turn();
}

// Stores a 25-minute task (1500 seconds) in the active project, starting the given minutes before
// the fixture's clock. A smaller number means a newer task: 10 ranks ahead of 20 in the
// suggestions.
void TestTaskSuggestionInputView::store(const QString& name, int minutesAgo)
{
    SessionTaskStruct task;
    task.id = u"s%1"_qs.arg(++m_stored);
    task.name = name;
    task.projectId = app().projectService().activeProject().id;
    task.startDate = m_fixture->clock->now().addSecs(-60LL * minutesAgo);
    task.endDate = task.startDate.addSecs(1500);
    QVERIFY(app().mainActorSessionTaskRepository().add(task, u"v1"_qs));
    QVERIFY(app().dataController().saveContext());
}

// Changes the flag from outside, as an owner of the view would. A plain bool announces nothing, so
// the view is told to sync explicitly.
void TestTaskSuggestionInputView::setActive(bool active)
{
    m_active = active;
    ui::scheduleSync(m_view);
    turn();
}

// One turn of the event loop and of the scheduler.
void TestTaskSuggestionInputView::turn()
{
    // Flushing and event handling come both before and after the scheduler, because a task it runs
    // can change the view or post events itself. Without the second pass those effects would
    // surface one turn late.
    ui::flush();
    QCoreApplication::processEvents();
    m_fixture->scheduler->runDue();
    ui::flush();
    QCoreApplication::processEvents();
}

void TestTaskSuggestionInputView::keys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("text");
    // Counts the Returns that got through to the line edit. It is 0 where the suggestions consumed
    // the key and 1 where nothing was there to apply.
    QTest::addColumn<int>("returnsSeenByTheLineEdit");
    const int ret = Qt::Key_Return;
    const int up = Qt::Key_Up;
    const int down = Qt::Key_Down;
    QTest::newRow("Return in an empty field")
        << QString() << QList<int>{ret} << QStringList{u"enter "_qs} << QString() << 1;
    // "W" matches both stored tasks; Write is 10 minutes old and Walk 20, so Write is the first
    // row. Applying it reports the suggestion and then an enter with the full name.
    QTest::newRow("Down, Return: the newest past intention")
        << u"W"_qs << QList<int>{down, ret} << QStringList{u"suggestion Write"_qs, u"enter Write"_qs}
        << u"Write"_qs << 0;
    // With no selection Up wraps to the end, which is Walk, the second of two rows.
    QTest::newRow("Up with nothing selected: the last row")
        << u"W"_qs << QList<int>{up, ret} << QStringList{u"suggestion Walk"_qs, u"enter Walk"_qs}
        << u"Walk"_qs << 0;
    // With two rows the selection goes to the first, the second and then none, so Return submits
    // the typed text unchanged.
    QTest::newRow("Down past the last row: nothing selected")
        << u"W"_qs << QList<int>{down, down, down, ret} << QStringList{u"enter W"_qs} << u"W"_qs << 1;
    QTest::newRow("Tab applies the selected row")
        << u"W"_qs << QList<int>{down, int(Qt::Key_Tab)}
        << QStringList{u"suggestion Write"_qs, u"enter Write"_qs} << u"Write"_qs << 0;
    // The length is cut out of the text and reported by itself. "Plan 25" becomes "Plan " with its
    // space kept, and no enter follows, so typing can go on.
    QTest::newRow("a typed length: Down, Return")
        << u"Plan 25"_qs << QList<int>{down, ret} << QStringList{u"duration 25m Session"_qs} << u"Plan "_qs
        << 0;
    // No Down is needed here: Return takes the offer to create the category at once and removes
    // "@Zen" from the text.
    QTest::newRow("an unknown category: Return creates it")
        << u"Plan @Zen"_qs << QList<int>{ret} << QStringList{u"category Zen"_qs} << u"Plan "_qs << 0;
}

void TestTaskSuggestionInputView::keys()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, calls);
    QFETCH(QString, text);
    QFETCH(int, returnsSeenByTheLineEdit);
    store(u"Write"_qs, 10);
    store(u"Walk"_qs, 20);
    build();
    setActive(true);
    QVERIFY(line()->hasFocus());
    QTest::keyClicks(line(), typed);
    turn();
    QCOMPARE(m_text, typed);
    QSignalSpy returns(line(), &QLineEdit::returnPressed);
    for (const int key : keys) {
        QTest::keyClick(line(), Qt::Key(key));
        turn();
    }
    // Drops the entries that start with "blur", so the rows list just what the keys triggered and
    // not when the field lost focus.
    QCOMPARE(m_calls.filter(QRegularExpression(u"^(?!blur)"_qs)), calls);
    QCOMPARE(m_text, text);
    // The bound text and the widget's text are separate copies and must agree after a suggestion
    // rewrites them.
    QCOMPARE(line()->text(), text);
    QCOMPARE(int(returns.size()), returnsSeenByTheLineEdit);
}

// With nothing stored, "Q" has no past task to select, so Tab keeps its usual meaning. The field
// reports a blur and no enter, and the bound flag drops to false without the test touching it.
void TestTaskSuggestionInputView::tabWithNothingSelectedMovesFocus()
{
    build();
    setActive(true);
    QTest::keyClicks(line(), u"Q"_qs);
    turn();
    QTest::keyClick(line(), Qt::Key_Tab);
    turn();
    QVERIFY(m_other->hasFocus());
    QCOMPARE(m_text, u"Q"_qs);
    QCOMPARE(m_calls, QStringList{u"blur Q"_qs});
    QVERIFY(!m_active);
}

void TestTaskSuggestionInputView::escape_data()
{
    QTest::addColumn<bool>("overlayShown");
    QTest::addColumn<bool>("editingAfter");
    QTest::newRow("no overlay: editing ends") << false << false;
    QTest::newRow("an overlay shown: the field keeps editing") << true << true;
}

void TestTaskSuggestionInputView::escape()
{
    QFETCH(bool, overlayShown);
    QFETCH(bool, editingAfter);
    build();
    setActive(true);
    QVERIFY(appState().temporarilyDisableKeyboardShortcut());
    // Matches the condition in build's default disable list, under which the field must leave
    // Escape alone.
    appState().setAnyOverlayViewisShown(overlayShown);
    QTest::keyClick(line(), Qt::Key_Escape);
    // One turn later, not while the key is handled.
    QVERIFY(m_active);
    turn();
    QCOMPARE(m_active, editingAfter);
    QCOMPARE(line()->hasFocus(), editingAfter);
    // Ending the edit passes the keyboard on to the next field in the focus chain.
    QCOMPARE(m_other->hasFocus(), !editingAfter);
    // The other field now has the keyboard and keeps the block; without it, the block goes with the field.
    m_other->clearFocus();
    turn();
    // With the overlay shown, the other field never had focus, so clearing it changes nothing and
    // the tested field's block stays. Otherwise the other field held the last block, and clearing
    // its focus lifts it.
    QCOMPARE(appState().temporarilyDisableKeyboardShortcut(), editingAfter);
}

void TestTaskSuggestionInputView::commandIStartsEditingOnlyWhenNoFieldEdits()
{
    build();
    m_other->setFocus();
    turn();
    QVERIFY(appState().temporarilyDisableKeyboardShortcut());
    // On macOS Qt reports the Command key as ControlModifier, so this is Command-I there and
    // Control-I elsewhere.
    QTest::keyClick(m_other, Qt::Key_I, Qt::ControlModifier);
    turn();
    QVERIFY(!m_active);
    QVERIFY(m_other->hasFocus());

    m_other->clearFocus();
    turn();
    QVERIFY(!appState().temporarilyDisableKeyboardShortcut());
    // Sent to the window itself, since no field has the keyboard at this point.
    QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(!m_active); // one turn later
    turn();
    QVERIFY(m_active);
    QVERIFY(line()->hasFocus());
    QVERIFY(appState().temporarilyDisableKeyboardShortcut());
}

void TestTaskSuggestionInputView::popoverKeepsTheKeyboardWithTheField()
{
    store(u"Write"_qs, 10);
    store(u"Walk"_qs, 20);
    store(u"Read"_qs, 30);
    build();
    setActive(true);
    // A guarded pointer turns null when the popover is destroyed, which the last check relies on.
    QPointer<ui::NonActivatingPopover> popover = m_view->popover();
    QVERIFY(popover && popover->isVisible());
    // An empty text offers all three stored tasks.
    QCOMPARE(m_view->suggestions()->rows().size(), 3);
    // The expected row counts: "W" matches Write and Walk, "Wr" just Write, a typed length gives
    // two offers, and an unknown category gives the one that creates it.
    const QList<std::pair<QString, int>> texts{
        {u"W"_qs, 2}, {u"Wr"_qs, 1}, {u"Plan 25"_qs, 2}, {u"Plan @Zen"_qs, 1}, {u"Read"_qs, 1}};
    for (const auto& [typed, rows] : texts) {
        // Selecting everything makes the typed text replace the previous one instead of being
        // appended to it.
        line()->selectAll();
        QTest::keyClicks(line(), typed);
        turn();
        QVERIFY2(popover->isVisible(), qPrintable(typed));
        QCOMPARE(m_view->suggestions()->rows().size(), rows);
        // The popover resizes with its list: two rows take 68 pixels and one takes 34, plus the
        // padding above and below.
        QCOMPARE(popover->height(), rows * 34 + 2 * ui::NonActivatingPopover::padding);
        QVERIFY(line()->hasFocus());
        QCOMPARE(QApplication::activeWindow(), m_window.get());
        QVERIFY(!popover->isActiveWindow());
    }
    QVERIFY(popover->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    QVERIFY(popover->testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(popover->content()->width(), TaskSuggestionInputView::popoverWidth);
    // Under the field.
    const QRect field(m_view->mapToGlobal(QPoint()), m_view->size());
    QVERIFY(popover->geometry().top() > field.bottom());
    // It follows the field's window.
    const QPoint before = popover->pos();
    m_window->move(m_window->pos() + QPoint(40, 30));
    turn();
    // The popover must shift by the same 40 and 30 pixels; the check retries because the window
    // system may report the move later.
    QTRY_COMPARE(popover->pos(), before + QPoint(40, 30));
    // Hidden with its window, gone with its field.
    m_window->hide();
    // Checked without a turn in between, so hiding the window has to take the popover along at
    // once.
    QVERIFY(!popover->isVisible());
    m_window->show();
    // Deleting a child widget also removes it from its parent, so the window will not delete it a
    // second time.
    delete m_view;
    m_view = nullptr;
    QVERIFY(!popover);
}

// Nothing is stored, so the list stays empty. The overlay is shown all the same while editing,
// with its list faded to 0.1, and goes when editing ends.
void TestTaskSuggestionInputView::overlayIsThereWhileEditingRowsOrNone()
{
    build(RenderSuggestionVariant::overlay);
    // Before editing the overlay may be either not yet made or made and hidden; both are accepted.
    QVERIFY(!m_view->overlay() || !m_view->overlay()->isVisible());
    setActive(true);
    QWidget* overlay = m_view->overlay();
    QVERIFY(overlay && overlay->isVisible());
    QCOMPARE(ui::OverlayHost::layerOf(overlay), TaskSuggestionInputView::overlayZ);
    QCOMPARE(m_view->suggestions()->rows().size(), 0);
    QCOMPARE(m_view->suggestions()->listOpacity(), 0.1);
    // The overlay's top left corner lies a fixed drop below that of the view. Both points are
    // mapped to the window, as the two widgets need not share a parent.
    const QPoint expected = m_view->mapTo(m_window.get(), QPoint(0, TaskSuggestionInputView::overlayDrop));
    QCOMPARE(overlay->mapTo(m_window.get(), QPoint()), expected);
    QCOMPARE(overlay->width(), m_view->width());
    saveScreenshot(*m_window, u"overlay-no-rows"_qs);
    setActive(false);
    QVERIFY(!overlay->isVisible());
}

void TestTaskSuggestionInputView::typingHidesThePointerSoHoverWaitsForTheMouse()
{
    store(u"Write"_qs, 10);
    store(u"Walk"_qs, 20);
    build(RenderSuggestionVariant::overlay);
    // Parks the pointer in the lower right corner of the 480 by 420 window, so that the rows do
    // not open beneath it.
    QTest::mouseMove(m_window->windowHandle(), QPoint(470, 400));
    turn();
    setActive(true);
    QTest::keyClicks(line(), u"W"_qs);
    QVERIFY(app().cursorManager().isCursorHidden());
    const QList<SuggestionRow*> rows = m_view->suggestions()->rows();
    QCOMPARE(rows.size(), 2);
    // Mouse moves are sent to the window's handle, so a row's centre has to be given in window
    // coordinates.
    const auto centre = [&](int index) {
        return rows[index]->mapTo(m_window.get(), rows[index]->rect().center());
    };
    QTest::mouseMove(m_window->windowHandle(), centre(1));
    // The first movement after typing merely brings the pointer back; -1 means that no row is
    // selected.
    QCOMPARE(m_view->input()->itemSuggestionBox().selectedIndex(), -1);
    turn(); // the movement shows the pointer again
    QVERIFY(!app().cursorManager().isCursorHidden());
    // With the pointer visible again, a second movement does select the row under it, and the
    // field keeps the keyboard.
    QTest::mouseMove(m_window->windowHandle(), centre(0));
    QCOMPARE(m_view->input()->itemSuggestionBox().selectedIndex(), 0);
    QVERIFY(line()->hasFocus());
}

void TestTaskSuggestionInputView::clearButton_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shown");
    QTest::newRow("editing with text") << true << u"Wri"_qs << true;
    QTest::newRow("editing, empty") << true << QString() << false;
    QTest::newRow("not editing, with text") << false << u"Wri"_qs << false;
}

void TestTaskSuggestionInputView::clearButton()
{
    QFETCH(bool, active);
    QFETCH(QString, text);
    QFETCH(bool, shown);
    store(u"Write"_qs, 10);
    store(u"Read"_qs, 20);
    // Set before build, so the view opens with this text instead of receiving it as typing.
    m_text = text;
    build();
    setActive(active);
    XButton* clear = m_view->clearButton();
    QCOMPARE(clear->isVisible(), shown);
    QCOMPARE(clear->size(), QSize(20, 20));
    // A rectangle's right() is its last pixel, hence the extra 1. In a view 400 wide the button
    // ends at 391 and so starts at 372, while the field ends at 355 when editing and at 387 when
    // not. The room is kept even while the text is empty and the button hidden.
    QCOMPARE(clear->geometry().right(), m_view->width() - 8 - 1);
    // The text leaves room for it while editing.
    QCOMPARE(m_view->field()->geometry().right(), m_view->width() - 12 - (active ? 32 : 0) - 1);
    if (!shown)
        return;
    QTest::mouseClick(clear, Qt::LeftButton, {}, clear->rect().center());
    turn();
    QCOMPARE(m_text, QString());
    QVERIFY(line()->hasFocus());
    QVERIFY(!clear->isVisible());
    // Emptied, the field suggests for the empty text.
    QCOMPARE(m_view->suggestions()->rows().size(), 2);
}

// With the flag off the view has no children and no height, and its shortcut does nothing.
// Switching the flag on must bring the same view to life without building it again.
void TestTaskSuggestionInputView::flagOffDrawsAndBindsNothing()
{
    DebugFlagManager::shared().setState({{DebugFlagVariant::showIntention, false}});
    build();
    QVERIFY(!m_view->input());
    QVERIFY(!m_view->field());
    QVERIFY(m_view->findChildren<QWidget*>().isEmpty());
    QCOMPARE(m_view->height(), 0);
    QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
    turn();
    QVERIFY(!m_active);
    QVERIFY(!appState().temporarilyDisableKeyboardShortcut());

    DebugFlagManager::shared().setState({{DebugFlagVariant::showIntention, true}});
    // Checked before any turn: the field is made while the flag change is being delivered.
    QVERIFY(m_view->field());
    turn();
    QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
    turn();
    QVERIFY(m_active);
    QVERIFY(line()->hasFocus());
}

void TestTaskSuggestionInputView::removalMidEditGivesShortcutsBack()
{
    store(u"Write"_qs, 10);
    build();
    setActive(true);
    QVERIFY(appState().temporarilyDisableKeyboardShortcut());
    QPointer<QWidget> popover = m_view->popover();
    QVERIFY(popover);
    // The field is destroyed while it still holds the shortcut block, so no end of editing comes
    // first to release it.
    delete m_view;
    m_view = nullptr;
    QVERIFY(!appState().temporarilyDisableKeyboardShortcut());
    QVERIFY(!popover);
    turn();
    // Checked again after a turn, in case work queued before the deletion sets the block once
    // more.
    QVERIFY(!appState().temporarilyDisableKeyboardShortcut());
}

void TestTaskSuggestionInputView::screenshots_data()
{
    QTest::addColumn<ui::Appearance>("appearance");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("intent");
    // Two appearances with three texts each give six rows; the intent becomes part of the
    // picture's name.
    for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
        const char* name = appearance == ui::Appearance::light ? "light" : "dark";
        QTest::addRow("history, %s", name) << appearance << u"W"_qs << u"history"_qs;
        QTest::addRow("length, %s", name) << appearance << u"Plan 25"_qs << u"length"_qs;
        QTest::addRow("category, %s", name) << appearance << u"Plan @Zen"_qs << u"category"_qs;
    }
}

void TestTaskSuggestionInputView::screenshots()
{
    QFETCH(ui::Appearance, appearance);
    QFETCH(QString, typed);
    QFETCH(QString, intent);
    app().appTheme().setCurrentTheme(appearance == ui::Appearance::dark ? KairuTheme::dark
                                                                        : KairuTheme::light);
    store(u"Write the quarterly report"_qs, 10);
    store(u"Walk"_qs, 20);
    PainterWarnings warnings;
    // Both forms are drawn in the same app, so the loop has to undo by itself what init would
    // reset between tests.
    for (const RenderSuggestionVariant variant :
         {RenderSuggestionVariant::overlay, RenderSuggestionVariant::popover}) {
        build(variant);
        setActive(true);
        QTest::keyClicks(line(), typed);
        turn();
        // Selects a row, so that the pictures include the highlight.
        QTest::keyClick(line(), Qt::Key_Down);
        turn();
        QVERIFY(!m_view->suggestions()->rows().isEmpty());
        // The overlay lies inside the window and one picture holds both. The popover is a window
        // of its own and needs a separate picture from the field.
        if (variant == RenderSuggestionVariant::overlay) {
            saveScreenshot(*m_window, intent + u"-overlay"_qs);
        } else {
            QVERIFY(m_view->popover()->isVisible());
            saveScreenshot(*m_view->popover(), intent + u"-popover"_qs);
            saveScreenshot(*m_window, intent + u"-field"_qs);
        }
        // The window goes before the bound members are reset, so no live view is attached to them
        // meanwhile. m_view is left dangling until the next build replaces it.
        m_window.reset();
        m_calls.clear();
        m_text.clear();
        m_active = false;
    }
    QCOMPARE(warnings.take(), QStringList());
}

int main(int argc, char** argv)
{
    // Has to precede the application, which settles its platform and screens while it is
    // constructed.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestTaskSuggestionInputView test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_tasksuggestioninputview.moc"
