#include "AppFixture.h"
#include "app/design/AppTheme.h"
#include "app/engine/CountdownTimer.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/MainActorSessionTaskCoreDataRepository.h"
#include "app/store/ProjectService.h"
#include "gui/design/ViewFixtures.h"
#include "gui/main/ProgressViews.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "gui/todo/BorderedItem.h"
#include "gui/todo/EditTodoView.h"
#include "gui/todo/TodoActiveSessionView.h"
#include "gui/todo/TodoCheckbox.h"
#include "gui/todo/TodoItemProps.h"
#include "gui/todo/TodoItemView.h"
#include "platform/ui/PaletteColor.h"
#include "platform/ui/Sync.h"
#include "viewtest/ViewTest.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

// The id is overwritten after creation so that expected strings can name it, as in "project=w".
Project category(const QString& id, const QString& title)
{
    Project project = Project::create(title);
    project.id = id;
    return project;
}

// The fields a payload sets, in their order.
QString describe(const UpdateTodoPayload& payload)
{
    // The id comes first even when nothing else is set, so an empty update still reads as "t1".
    QStringList parts{payload.id};
    if (payload.title)
        parts << u"title="_qs + *payload.title;
    if (payload.projectId)
        parts << u"project="_qs + *payload.projectId;
    if (payload.isCompleted)
        parts << u"done="_qs + (*payload.isCompleted ? u"true"_qs : u"false"_qs);
    // Fields that no case expects share one word: if a payload ever sets one, "more" turns up in
    // the text and the comparison fails.
    if (payload.status || payload.durationSpent || payload.order)
        parts << u"more"_qs;
    if (payload.goalDuration)
        parts << u"goal="_qs + QString::number(*payload.goalDuration);
    return parts.join(u' ');
}

// Counts the paint events of every widget it watches.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts[watched];
        // Returning false passes the event on, so the watched widget still paints as usual.
        return false;
    }
    // Keyed by address and used only for lookup; a widget that never painted has no entry, and
    // value() then gives 0.
    QHash<QObject*, int> counts;
};

} // namespace

// A todo row, the running todo's row and the inline editor, over the real app and its intention field.
class TestTodoItemView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each data row, not just around each function, so
    // every row of a table starts with a new app and an empty call list.
    void initTestCase();
    void init();
    void cleanup();

    void clicks_data();
    void clicks();
    void hoverReportsEnteringAndLeaving();
    void runningRowAddsTheCountdown_data();
    void runningRowAddsTheCountdown();
    void runningRowIsTheOnlyOneRepainted();
    void editorCommits_data();
    void editorCommits();
    void leavingTheFieldCancels();
    void editorBlocksShortcutsWhileActive();
    void editorIsMadeAnewForEachEdit();
    void runningRowComesFromTheBuilderTable();
    void screenshots_data();
    void screenshots();

private:
    App& app() { return *m_fixture->app; }
    AppState& appState() { return *app().appState(); }
    TodoStruct todo(const QString& title, bool done = false) const;
    TodoItemView::Props props(const TodoStruct& item, TodoItemVariant variant);
    TodoItemVariant editVariant();
    // The rows in an active window, one under the other, with a line edit after them.
    void show(const QList<QWidget*>& rows);
    void store(const QString& name, int minutesAgo);
    void turn();
    QLineEdit* editorLine(TodoItemView* row) const;
    // The editor takes the keyboard a moment after it is shown.
    void focusEditor(TodoItemView* row);

    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window through its layout, so it is valid only between show() and cleanup().
    QLineEdit* m_other = nullptr;
    // What the callbacks reported, oldest first. The callbacks capture the test object and write
    // here directly.
    QStringList m_calls;
    // Numbers the stored sessions, giving the ids s1, s2 and so on within one test.
    int m_stored = 0;
};

void TestTodoItemView::initTestCase()
{
    initViewTests();
    QVERIFY(installTranslations(*QCoreApplication::instance()));
}

void TestTodoItemView::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
    // The active category stays, so past intentions stored under it are offered.
    app().projectService().setActiveProjects({app().projectService().activeProject(),
                                              category(u"w"_qs, u"Work"_qs), category(u"r"_qs, u"Read"_qs)});
    m_calls.clear();
    m_stored = 0;
}

void TestTodoItemView::cleanup()
{
    // The window goes before the fixture because its rows were built with the app's view context.
    // Deleting it also deletes the rows and the spare line edit.
    m_window.reset();
    m_other = nullptr;
    m_fixture.reset();
}

TodoStruct TestTodoItemView::todo(const QString& title, bool done) const
{
    TodoStruct item;
    item.id = u"t1"_qs;
    item.title = title;
    item.project = category(u"w"_qs, u"Work"_qs);
    item.project.hexColor = ColorHash::three;
    item.isCompleted = done;
    item.goalDuration = 1800;
    item.durationSpent = 900;
    return item;
}

TodoItemView::Props TestTodoItemView::props(const TodoStruct& item, TodoItemVariant variant)
{
    TodoItemView::Props p = todoItemProps(item);
    p.onCheckboxClick = [this] { m_calls << u"checkbox"_qs; };
    p.onClick = [this] { m_calls << u"click"_qs; };
    p.onHover = [this](bool inside) { m_calls << (inside ? u"hover in"_qs : u"hover out"_qs); };
    p.variant = std::move(variant);
    return p;
}

// Each callback writes its own first word, so a test sees which one fired as well as what the
// payload held. None of them changes the row's variant, so the editor stays until a test sets
// other props.
TodoItemVariant TestTodoItemView::editVariant()
{
    TodoEditorActions actions;
    actions.onCommit = [this](const UpdateTodoPayload& p) { m_calls << u"commit "_qs + describe(p); };
    actions.onProjectCommit = [this](const UpdateTodoPayload& p) {
        m_calls << u"category "_qs + describe(p);
    };
    actions.onDurationCommit = [this](const UpdateTodoPayload& p) { m_calls << u"goal "_qs + describe(p); };
    actions.onCancel = [this] { m_calls << u"cancel"_qs; };
    return TodoItemVariant::edit(std::move(actions));
}

void TestTodoItemView::show(const QList<QWidget*>& rows)
{
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setSpacing(0);
    // Adding a row to the layout makes the window its parent, so tests create rows with plain new
    // and never delete them.
    for (QWidget* row : rows)
        layout->addWidget(row);
    m_other = new QLineEdit;
    layout->addWidget(m_other);
    layout->addStretch();
    m_window->resize(420, 360);
    m_window->setFocusPolicy(Qt::ClickFocus);
    // The window asks for the focus itself, so that the spare line edit does not start out with
    // it.
    m_window->setFocus();
    QVERIFY(showActive(*m_window));
    turn();
}

// Saves a finished session of 1500 seconds under the active category. With minutesAgo at 30 it
// started 30 minutes before the fixture's present and ended 5 minutes before it.
void TestTodoItemView::store(const QString& name, int minutesAgo)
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

// One turn of the event loop and of the scheduler.
void TestTodoItemView::turn()
{
    ui::flush();
    QCoreApplication::processEvents();
    m_fixture->scheduler->runDue();
    // Work the scheduler has just run can queue further updates and events, so both are handled
    // once more before the caller checks anything.
    ui::flush();
    QCoreApplication::processEvents();
}

// Gives null while the row has no editor. The pointer belongs to the current editor, so fetch it
// again after an edit ends and another begins.
QLineEdit* TestTodoItemView::editorLine(TodoItemView* row) const
{
    return row->editor() ? row->editor()->input()->findChild<QLineEdit*>() : nullptr;
}

void TestTodoItemView::focusEditor(TodoItemView* row)
{
    QVERIFY(editorLine(row));
    // Moves the scheduler past the editor's short delay; without this step the keys would be sent
    // before the field has the focus.
    m_fixture->scheduler->advance(100ms);
    turn();
}

void TestTodoItemView::clicks_data()
{
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("the title") << false << u"title"_qs << QStringList{u"click"_qs};
    QTest::newRow("the time") << false << u"time"_qs << QStringList{u"click"_qs};
    QTest::newRow("the pie") << false << u"pie"_qs << QStringList{u"click"_qs};
    QTest::newRow("the box of an open todo") << false << u"box"_qs << QStringList{u"checkbox"_qs};
    QTest::newRow("the box of a completed todo") << true << u"box"_qs << QStringList{u"checkbox"_qs};
}

void TestTodoItemView::clicks()
{
    QFETCH(bool, done);
    QFETCH(QString, target);
    auto* row = new TodoItemView(app().viewContext(),
                                 props(todo(u"Draft the plan"_qs, done), TodoItemVariant::active()));
    show({row});
    // Drops whatever was reported while the window was being shown, such as a hover, so that only
    // the click counts.
    m_calls.clear();
    // Asked for after show(), when the layout has given the row its real width. The title is
    // clicked at a point on the row itself, while the other targets are child widgets clicked at
    // their centre.
    const TodoItemGeometry g = row->geometryFor(row->width());
    QWidget* widget = row;
    QPoint at = g.title.center().toPoint();
    if (target == u"time") {
        widget = row->timeItem();
        at = widget->rect().center();
    } else if (target == u"pie") {
        widget = row->pie();
        at = widget->rect().center();
    } else if (target == u"box") {
        widget = row->checkbox();
        at = widget->rect().center();
    }
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    turn();
    QTEST(m_calls, "calls");
    // The box shows what the todo says, never its own guess.
    QCOMPARE(row->checkbox()->isActive(), done);
    // Without a focus policy, a click on the box cannot pull the keyboard away from another field.
    QCOMPARE(row->checkbox()->focusPolicy(), Qt::NoFocus);
}

void TestTodoItemView::hoverReportsEnteringAndLeaving()
{
    auto* row =
        new TodoItemView(app().viewContext(), props(todo(u"Draft the plan"_qs), TodoItemVariant::idle()));
    show({row});
    m_calls.clear();
    // The events are made by hand, so the result does not depend on where the pointer is.
    // sendEvent() delivers at once, which is why no turn of the loop is needed before the check.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(row, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(row, &leave);
    QCOMPARE(m_calls, (QStringList{u"hover in"_qs, u"hover out"_qs}));
}

void TestTodoItemView::runningRowAddsTheCountdown_data()
{
    QTest::addColumn<int>("goal");
    QTest::addColumn<int>("counted"); // seconds since the start; -1: no countdown
    QTest::addColumn<int>("paused");
    QTest::addColumn<double>("progress");
    QTest::addColumn<QString>("time");
    // 400 seconds since the start less 100 of pause leaves 300; added to the 900 already spent
    // that makes 1200, shown as 20m, and 1200 / 1800 is the pie's share.
    QTest::newRow("300 s into a countdown, 100 s of pause left out")
        << 1800 << 400 << 100 << 1200.0 / 1800 << u"20m | 30m"_qs;
    QTest::newRow("no countdown") << 1800 << -1 << 0 << 0.5 << u"15m | 30m"_qs;
    // 900 + 300 seconds still show as 20m, but with a goal of 0 there is nothing to divide by, so
    // the progress has to be 0.
    QTest::newRow("a goal of 0: an empty pie") << 0 << 300 << 0 << 0.0 << u"20m | 0m"_qs;
}

void TestTodoItemView::runningRowAddsTheCountdown()
{
    QFETCH(int, goal);
    QFETCH(int, counted);
    QFETCH(int, paused);
    CountdownTimer& countdown = app().countdownTimer();
    // The start is set back by the counted seconds, so the clock need not move. With -1 the timer
    // is left as the fixture started it, and the row shows the stored 900 seconds alone.
    if (counted >= 0)
        countdown.overrideTimer(m_fixture->clock->now().addSecs(-counted), std::nullopt, 1500.0,
                                double(paused));
    TodoStruct item = todo(u"Draft the plan"_qs);
    item.goalDuration = goal;
    auto* row = new TodoActiveSessionView(app().viewContext(), item, {}, {}, TodoItemVariant::idle());
    show({row});
    QTEST(row->timeItem()->text(), "time");
    QTEST(row->props().progress, "progress");
    // The progress is checked twice: in the row's props and in the inner pie that draws it, so a
    // value that is worked out but not handed on is noticed.
    QTEST(row->pie()->pie()->props().progress, "progress");
    // The stored todo is left as it was.
    QCOMPARE(row->todo().durationSpent, 900);
}

// Runs a countdown for two minutes beside two plain rows and counts paints per widget. The running
// row must follow the clock while its neighbours are not painted at all.
void TestTodoItemView::runningRowIsTheOnlyOneRepainted()
{
    CountdownTimer& countdown = app().countdownTimer();
    countdown.overrideTimer(m_fixture->clock->now(), std::nullopt, 1500.0, 0.0);
    auto* running =
        new TodoActiveSessionView(app().viewContext(), todo(u"Now"_qs), {}, {}, TodoItemVariant::idle());
    TodoStruct second = todo(u"Next"_qs);
    second.id = u"t2"_qs;
    TodoStruct third = todo(u"Later"_qs);
    third.id = u"t3"_qs;
    auto* next = new TodoItemView(app().viewContext(), props(second, TodoItemVariant::active()));
    auto* later = new TodoItemView(app().viewContext(), props(third, TodoItemVariant::idle()));
    show({running, next, later});
    // Watching begins after show(), so the first painting of the window is left out of the counts.
    PaintCounter counter;
    const QList<QWidget*> widgets = m_window->findChildren<QWidget*>();
    for (QWidget* widget : widgets)
        widget->installEventFilter(&counter);
    constexpr int seconds = 120;
    for (int second = 0; second < seconds; ++second) {
        m_fixture->scheduler->advance(1s);
        QCoreApplication::processEvents();
    }
    // 900 seconds spent plus the 120 that passed make 1020, which is 17 minutes.
    QCOMPARE(running->timeItem()->text(), u"17m | 30m"_qs);
    // The bounds are loose because updates can be merged: 120 seconds must give at least 60 paints
    // and at most 121, about one a second.
    QVERIFY2(counter.counts.value(running) >= seconds / 2,
             qPrintable(QString::number(counter.counts.value(running))));
    QVERIFY(counter.counts.value(running) <= seconds + 1);
    QStringList others;
    for (QWidget* widget : widgets) {
        // Children of the running row belong to it, and its ancestors may be painted again beneath
        // it, so neither counts against the test. The siblings and their children remain.
        const bool mine = widget == running || running->isAncestorOf(widget) || widget->isAncestorOf(running);
        // Class name and count go into the list, so a failure says which widget was painted and
        // how often.
        if (!mine && counter.counts.value(widget) > 0)
            others << QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                          QString::number(counter.counts.value(widget));
    }
    QCOMPARE(others, QStringList());
}

void TestTodoItemView::editorCommits_data()
{
    QTest::addColumn<bool>("replace"); // the typing replaces the title
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("calls");
    const int ret = Qt::Key_Return;
    const int down = Qt::Key_Down;
    // The typing goes after the existing title, so "Draft the plan" and " and the budget" are
    // saved as one text.
    QTest::newRow("more words, then Return: the whole text as the title")
        << false << u" and the budget"_qs << QList<int>{ret}
        << QStringList{u"commit t1 title=Draft the plan and the budget"_qs};
    // "W" replaces the title and brings up the stored "Write the report"; Down selects it and
    // Return takes it. Three calls are expected in this order. {active} stands for the active
    // category's id, which is known only at run time.
    QTest::newRow("a past intention: its text with its category, then its text again")
        << true << u"W"_qs << QList<int>{down, ret}
        << QStringList{u"commit t1 title=Write the report project={active}"_qs,
                       u"commit t1 title=Write the report"_qs, u"cancel"_qs};
    // Taking "@Wo" out leaves "Draft the plan " with its last space. That space and the one
    // describe() puts between parts make the double space in the expected text; the 1.5h case has
    // it for the same reason.
    QTest::newRow("a category: saved with the text so far")
        << false << u" @Wo"_qs << QList<int>{ret}
        << QStringList{u"category t1 title=Draft the plan  project=w"_qs};
    QTest::newRow("1.5 hours: 5400 seconds with the text so far")
        << false << u" 1.5h"_qs << QList<int>{down, ret}
        << QStringList{u"goal t1 title=Draft the plan  goal=5400"_qs};
    // The field empties itself and ends editing for a break's length; the title is left as it was.
    QTest::newRow("a break's 2.5 minutes: 150 seconds, the title kept, editing over")
        << false << u" 2.5"_qs << QList<int>{down, down, ret}
        << QStringList{u"goal t1 goal=150"_qs, u"cancel"_qs};
}

void TestTodoItemView::editorCommits()
{
    QFETCH(bool, replace);
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    // Stored before the row exists, so the intention field can offer it from the start. It is
    // there in every case, not just the one that picks it.
    store(u"Write the report"_qs, 30);
    auto* row = new TodoItemView(app().viewContext(), props(todo(u"Draft the plan"_qs), editVariant()));
    show({row});
    QLineEdit* line = editorLine(row);
    QVERIFY(line);
    focusEditor(row);
    QVERIFY(line->hasFocus());
    QCOMPARE(line->text(), u"Draft the plan"_qs);
    // A selection is overwritten by the first key. Otherwise end(false) puts the cursor after the
    // last character without selecting anything, so the typing is appended.
    if (replace)
        line->selectAll();
    else
        line->end(false);
    QTest::keyClicks(line, typed);
    turn();
    for (int key : keys) {
        QTest::keyClick(line, Qt::Key(key));
        // Each key is handled in full before the next, since Down and Return act on the list of
        // offers as the previous key left it.
        turn();
    }
    QFETCH(QStringList, calls);
    calls.replaceInStrings(u"{active}"_qs, app().projectService().activeProject().id);
    QCOMPARE(m_calls, calls);
    // Nothing of it ended editing: the row decides that.
    QVERIFY(row->editor());
}

void TestTodoItemView::leavingTheFieldCancels()
{
    auto* row = new TodoItemView(app().viewContext(), props(todo(u"Draft the plan"_qs), editVariant()));
    show({row});
    QLineEdit* line = editorLine(row);
    focusEditor(row);
    QVERIFY(line->hasFocus());
    QTest::keyClicks(line, u" never saved"_qs);
    turn();
    // Moving the focus to the spare line edit is how the test leaves the field; no key is pressed
    // that could save or cancel.
    m_other->setFocus();
    turn();
    // Time passes before the check, so that a delayed call is caught as well. The list must hold a
    // single cancel and no commit of the typed words.
    m_fixture->scheduler->advance(100ms);
    turn();
    QCOMPARE(m_calls, QStringList{u"cancel"_qs});
}

// Follows the app-wide shortcut flag through one edit: set while the field is active, cleared once
// new props take the editor away. Ending the edit that way reports nothing, not even a cancel.
void TestTodoItemView::editorBlocksShortcutsWhileActive()
{
    auto* row = new TodoItemView(app().viewContext(), props(todo(u"Draft the plan"_qs), editVariant()));
    show({row});
    focusEditor(row);
    QVERIFY(editorLine(row)->hasFocus());
    turn();
    QVERIFY(row->editor()->isActive());
    QVERIFY(appState().temporarilyDisableKeyboardShortcut());
    // The row goes back to plain: the editor leaves and gives the shortcuts back.
    row->setProps(props(todo(u"Draft the plan"_qs), TodoItemVariant::active()));
    turn();
    QVERIFY(!row->editor());
    QVERIFY(!appState().temporarilyDisableKeyboardShortcut());
    QCOMPARE(m_calls, QStringList{});
}

void TestTodoItemView::editorIsMadeAnewForEachEdit()
{
    auto* row = new TodoItemView(app().viewContext(), props(todo(u"Draft the plan"_qs), editVariant()));
    show({row});
    focusEditor(row);
    QVERIFY(editorLine(row)->hasFocus());
    QTest::keyClicks(editorLine(row), u" typed"_qs);
    turn();
    // Still edited, with new values: the same editor keeps what was typed.
    QPointer<EditTodoView> first = row->editor();
    // The title changes but the variant is still edit, so the editor must be neither replaced nor
    // refilled; otherwise an update from elsewhere would wipe out what the user is typing.
    row->setProps(props(todo(u"Renamed elsewhere"_qs), editVariant()));
    QCOMPARE(row->editor(), first.data());
    QCOMPARE(editorLine(row)->text(), u"Draft the plan typed"_qs);
    row->setProps(props(todo(u"Renamed elsewhere"_qs), TodoItemVariant::active()));
    QVERIFY(!row->editor());
    // The row lets go of the editor at once, but the object itself is only hidden so far and waits
    // for its deferred deletion.
    QVERIFY(first && !first->isVisible());
    // Deferred deletions are sent by hand here because the test runs inside no event loop that
    // would carry them out; afterwards the pointer must be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    row->setProps(props(todo(u"Renamed elsewhere"_qs), editVariant()));
    turn();
    QVERIFY(row->editor());
    // The second editor starts from the title now in the props, with nothing left of the text
    // typed into the first.
    QCOMPARE(editorLine(row)->text(), u"Renamed elsewhere"_qs);
}

void TestTodoItemView::runningRowComesFromTheBuilderTable()
{
    // Declared before the row so that it outlives the callback, which holds a reference to it.
    bool clicked = false;
    // Built with no parent, so the unique_ptr is its only owner.
    std::unique_ptr<QWidget> built(app().viewBuilders().todoActiveSessionView.build(
        app().viewContext(), nullptr, {todo(u"Draft the plan"_qs), {}, [&clicked] { clicked = true; }}));
    // The builder hands back a plain QWidget; the cast gives null if the table made some other
    // kind of row.
    auto* row = qobject_cast<TodoActiveSessionView*>(built.get());
    QVERIFY(row);
    QCOMPARE(row->props().variant.kind(), TodoItemVariant::Kind::idle);
    QCOMPARE(row->props().title, u"Draft the plan"_qs);
    // No layout sets the size here, so the row gets a width of 360 and its own preferred height
    // before it is clicked halfway down.
    built->resize(360, built->sizeHint().height());
    built->show();
    QTest::mouseClick(built.get(), Qt::LeftButton, {}, QPoint(100, built->height() / 2));
    QVERIFY(clicked);
}

void TestTodoItemView::screenshots_data()
{
    QTest::addColumn<ui::Appearance>("appearance");
    QTest::newRow("light") << ui::Appearance::light;
    QTest::newRow("dark") << ui::Appearance::dark;
}

void TestTodoItemView::screenshots()
{
    QFETCH(ui::Appearance, appearance);
    // The theme is chosen before any row is built, so they are all created under it.
    app().appTheme().setCurrentTheme(appearance == ui::Appearance::dark ? KairuTheme::dark
                                                                        : KairuTheme::light);
    PainterWarnings warnings;
    app().countdownTimer().overrideTimer(m_fixture->clock->now().addSecs(-300), std::nullopt, 1500.0, 0.0);
    QList<QWidget*> rows;
    int index = 0;
    // Makes four plain rows, t1 to t4: open and done, each idle and active. The done ones have
    // markup, an ampersand and a dollar sign in their title, so the picture shows how such text is
    // drawn.
    for (const bool done : {false, true}) {
        for (const TodoItemVariant& variant : {TodoItemVariant::idle(), TodoItemVariant::active()}) {
            TodoStruct item =
                todo(done ? u"Send the <b>invoice</b> & $receipt"_qs : u"Draft the plan"_qs, done);
            item.id = u"t%1"_qs.arg(++index);
            rows << new TodoItemView(app().viewContext(), props(item, variant));
        }
    }
    TodoStruct running = todo(u"Running: write the report"_qs);
    running.id = u"run"_qs;
    // The running row goes on top and the edited one last, which puts six rows in the picture.
    rows.prepend(new TodoActiveSessionView(app().viewContext(), running, {}, {}, TodoItemVariant::idle()));
    TodoStruct edited = todo(u"Edit me"_qs);
    edited.id = u"edit"_qs;
    rows << new TodoItemView(app().viewContext(), props(edited, editVariant()));
    show(rows);
    m_window->setAutoFillBackground(true);
    ui::setPaletteColor(m_window.get(), QPalette::Window, DSWhite());
    // The height is cut to 12 pixels below the spare line edit, which drops the empty stretch
    // under it.
    m_window->resize(420, m_other->geometry().bottom() + 12);
    turn();
    saveScreenshot(*m_window, u"rows"_qs);
    // Anything the painter complained about since the collector was created fails the test, even
    // if the picture was saved.
    QCOMPARE(warnings.take(), QStringList());
}

int main(int argc, char** argv)
{
    // The screens are described before the application is created, because Qt sets up its platform
    // while constructing it. The test object comes last, and the result of qExec() becomes the
    // exit code, 0 when every test passed.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestTodoItemView test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_todoitemview.moc"
