#include "AppFixture.h"
#include "app/calendar/ProjectedTodoModel.h"
#include "app/design/AppTheme.h"
#include "app/design/TodoSortableList.h"
#include "app/engine/SessionEventParams.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "app/todo/InMemoryTodoRepository.h"
#include "app/todo/TodoViewModel.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/ViewFixtures.h"
#include "gui/main/ProgressViews.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "gui/todo/BorderedItem.h"
#include "gui/todo/EditTodoView.h"
#include "gui/todo/TodoActiveSessionView.h"
#include "gui/todo/TodoCheckbox.h"
#include "gui/todo/TodoListRow.h"
#include "gui/todo/TodoListView.h"
#include "gui/todo/TodoPill.h"
#include "gui/todo/TodoSectionMark.h"
#include "platform/ui/Sync.h"
#include "viewtest/ViewTest.h"

#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QVBoxLayout>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

Todo todo(const QString& id, const QString& title, double order, int goal = 1800, int spent = 0)
{
    Todo item;
    item.id = id;
    item.title = title;
    item.goalDuration = goal;
    item.durationSpent = spent;
    item.order = order;
    return item;
}

// Counts the paint events of every widget it watches.
class PaintCounter : public QObject
{
public:
    // Only looks on: the count goes up before the widget handles its paint event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts[watched];
        // Returning false passes the event on, so watched widgets paint as usual.
        return false;
    }
    // A widget that never painted has no entry, and value() then gives 0, so readers need no check
    // for a missing key.
    QHash<QObject*, int> counts;
};

} // namespace

// The todo page over the real app, the engine and the in-memory todos: marks, header, the running row,
// the hidden keys under each condition that switches them off, drag and drop through drag events sent to
// the rows, and what the page looks like.
class TestTodoListView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void marks_data();
    void marks();
    void firstRowIsTheRunningRow();
    void headerTotalsAndEndTime();
    void keys_data();
    void keys();
    void dropIndicator_data();
    void dropIndicator();
    void leavingARowHidesTheIndicator();
    void dropWritesOneOrder();
    void dropOnItsOwnRowWritesNothing();
    void textFromElsewhereOnlyMovesTheSelection();
    void noDragWhileEditing();
    void tickingACompletedTodoOnlyReopensIt();
    void changedTodoGetsANewRowOthersKeepTheirs();
    void editingCommitsAndEnds();
    void onlyTheRunningRowRepaintsWhileCounting();
    void builderTableBuildsThePage();
    void screenshots_data();
    void screenshots();

private:
    // Valid only between init() and cleanup(), while the fixture exists.
    App& app() { return *m_fixture->app; }
    AppState& appState() { return *app().appState(); }
    // Reaches the view model through the page, so it needs build() first.
    TodoViewModel& vm() { return m_view->vm(); }
    void write(const QList<Todo>& todos);
    void build();
    void turn();
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    QString snapshot();
    QStringList titles();
    void drag(int from, int over, const QString& text = {});

    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<QWidget> m_window;
    // Owned by the window it sits in. A second build() replaces the window and with it the page,
    // so row pointers taken earlier are gone after that.
    TodoListView* m_view = nullptr;
    // A field beside the page that can take the keyboard away from it. The window owns it, as it
    // does the page.
    QLineEdit* m_other = nullptr;
    // Drag and drop events hold only a bare pointer to their mime data, so it has to outlive the
    // call to drag() for the test to send a drop or another enter with it.
    std::unique_ptr<QMimeData> m_dragged;
};

// Runs once, before the first fixture is made. The translations go in here because tests compare
// displayed text such as "UP NEXT" and "END TIME: ~".
void TestTodoListView::initTestCase()
{
    initViewTests();
    QVERIFY(installTranslations(*QCoreApplication::instance()));
}

void TestTodoListView::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
}

// Also runs after a failed test. The window goes before the fixture because the page was built on
// the app's view context and sortable list, which the fixture's app provides.
void TestTodoListView::cleanup()
{
    m_dragged.reset();
    m_window.reset();
    m_view = nullptr;
    m_fixture.reset();
}

void TestTodoListView::write(const QList<Todo>& todos)
{
    for (const Todo& item : todos)
        m_fixture->todoMemory->write(item);
}

// Can be called twice in one test: assigning the new window destroys the old one with its page. A
// QVERIFY that fails in a helper like this one leaves only the helper, not the calling test,
// though the test is still marked as failed.
void TestTodoListView::build()
{
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new TodoListView(app().viewContext(), app().todoSortableList(),
                              std::make_shared<InMemoryTodoRepository>(m_fixture->todoMemory));
    layout->addWidget(m_view, 1);
    m_other = new QLineEdit;
    // Ties the field's focus to the app state's shortcut flag, which the "input focused" rows of
    // keys() rely on.
    disableShortcutsWhileFocused(m_other, appState());
    layout->addWidget(m_other);
    m_window->resize(480, 560);
    // The window itself takes the focus, so that the line edit does not start with the keyboard
    // and switch the page's keys off.
    m_window->setFocusPolicy(Qt::ClickFocus);
    m_window->setFocus();
    QVERIFY(showActive(*m_window));
    turn();
}

// Brings the page up to date without moving the clock on. Work done in the first round can queue
// more, such as a flush that leads to new events, hence the second round.
void TestTodoListView::turn()
{
    for (int i = 0; i < 2; ++i) {
        ui::flush();
        QCoreApplication::processEvents();
        m_fixture->scheduler->runDue();
    }
    // processEvents() alone leaves objects passed to deleteLater() alive when no event loop is
    // running, so they are deleted here explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// As the desktop delivers a key: to the widget with the keyboard.
void TestTodoListView::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
    QTest::keyClick(target, key, modifiers);
    turn();
}

// In the view model's order, which is what the user sees, not the order of the store's map.
QStringList TestTodoListView::titles()
{
    QStringList out;
    for (const TodoStruct& item : vm().todos())
        out << item.title;
    return out;
}

QString TestTodoListView::snapshot()
{
    return u"sel=%1 %2 %3"_qs.arg(vm().activeIndex()).arg(toString(vm().todoState()), titles().join(u','));
}

// Starts a drag and moves it over a row, without dropping. A negative from means that the drag
// carries plain text instead of a row's own data. Both indexes refer to the rows as they stand, so
// build() has to come first.
void TestTodoListView::drag(int from, int over, const QString& text)
{
    if (from >= 0) {
        m_dragged = m_view->rows()[from]->dragData();
        QVERIFY(m_dragged);
    } else {
        m_dragged = std::make_unique<QMimeData>();
        m_dragged->setText(text);
    }
    TodoListRow* row = m_view->rows()[over];
    // The event goes directly to the row, so no platform drag is started. Drag events begin as
    // ignored, so the acceptance checked below comes from the handling of the event.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, m_dragged.get(), Qt::LeftButton,
                          {});
    QCoreApplication::sendEvent(row, &enter);
    QVERIFY(enter.isAccepted());
    turn();
}

// An empty string stands for a row without a mark, matching how marks() collects them.
void TestTodoListView::marks_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("marks");
    QTest::newRow("one todo: NOW only") << 1 << QStringList{u"NOW"_qs};
    QTest::newRow("two todos: NOW and UP NEXT") << 2 << QStringList{u"NOW"_qs, u"UP NEXT"_qs};
    QTest::newRow("three todos: the third unmarked") << 3 << QStringList{u"NOW"_qs, u"UP NEXT"_qs, QString()};
}

void TestTodoListView::marks()
{
    QFETCH(int, count);
    for (int i = 0; i < count; ++i)
        write({todo(u"t%1"_qs.arg(i), u"Todo %1"_qs.arg(i), 4096.0 * i)});
    build();
    // Comes before the indexed access below, which needs at least one row.
    QCOMPARE(m_view->rows().size(), count);
    QStringList marks;
    for (TodoListRow* row : m_view->rows())
        marks << (row->mark() ? row->mark()->label() : QString());
    QTEST(marks, "marks");
    // The marked rows are padded above; the first below too.
    QCOMPARE(m_view->rows()[0]->content()->y(), int(TodoListRow::markPadding));
    // The first row has the padding on both sides, so its height is its content plus twice
    // markPadding.
    QCOMPARE(m_view->rows()[0]->height(),
             m_view->rows()[0]->content()->height() + 2 * int(TodoListRow::markPadding));
    // Without a mark there is no padding, so the content starts at the very top of the row.
    if (count == 3)
        QCOMPARE(m_view->rows()[2]->content()->y(), 0);
}

// Keeps two things apart: the kind of content a row has, which depends on its position, and its
// active variant, which follows the selection.
void TestTodoListView::firstRowIsTheRunningRow()
{
    write({todo(u"a"_qs, u"A"_qs, 0), todo(u"b"_qs, u"B"_qs, 4096)});
    build();
    vm().resolveIndex(1);
    turn();
    // Whatever the selection, the first row counts the running session.
    QVERIFY(qobject_cast<TodoActiveSessionView*>(m_view->rows()[0]->content()));
    QVERIFY(!qobject_cast<TodoActiveSessionView*>(m_view->rows()[1]->content()));
    QCOMPARE(m_view->rows()[1]->content()->props().variant.kind(), TodoItemVariant::Kind::active);
    // The same pointer takes both clicks, so the test also relies on the first row keeping its
    // content widget when the selection moves to it.
    TodoItemView* first = m_view->rows()[0]->content();
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(60, first->height() / 2));
    turn();
    QCOMPARE(vm().activeIndex(), 0);
    QCOMPARE(m_view->rows()[0]->content()->props().variant.kind(), TodoItemVariant::Kind::active);
    // A second click edits it.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(60, first->height() / 2));
    turn();
    QVERIFY(vm().todoState() == TodoViewModel::State::editing);
    QVERIFY(m_view->isEditing(0));
    QVERIFY(m_view->rows()[0]->content()->editor());
}

// Spent time is 900 seconds, shown as 15m. The goals add up to 1800 + 3600 = 5400 seconds, shown
// as 1h 30m, so the pie stands at 900 / 5400, one sixth.
void TestTodoListView::headerTotalsAndEndTime()
{
    write({todo(u"a"_qs, u"A"_qs, 0, 1800, 900), todo(u"b"_qs, u"B"_qs, 4096, 3600, 0)});
    build();
    QCOMPARE(m_view->totals()->text(), u"15m / 1h 30m"_qs);
    QCOMPARE(m_view->totalsPie()->pie()->props().progress, 900.0 / 5400);
    // Idle at 09:00: 15 minutes left of A, 5 of gap, an hour of B.
    const QString end = app().projectedTodoModel().projectedDisplayedEndDate();
    // 900 + 300 + 3600 makes 4800 seconds, so from 09:00 the list ends at 10:20.
    QCOMPARE(app().projectedTodoModel().projectedEndDate(),
             m_fixture->clock->now().addSecs(900 + 300 + 3600));
    QCOMPARE(m_view->endTime()->text(), u"END TIME: ~"_qs + end);
    // The end moves with the clock while the page shows; hidden, it rests and catches up on showing.
    const QDateTime shownEnd = app().projectedTodoModel().projectedEndDate();
    // The expected shifts count from shownEnd: 60 seconds after the first minute, still 60 after a
    // minute hidden, and 120 once the window is back.
    m_fixture->scheduler->advance(60s);
    QCOMPARE(app().projectedTodoModel().projectedEndDate(), shownEnd.addSecs(60));
    m_window->hide();
    m_fixture->scheduler->advance(60s);
    QCOMPARE(app().projectedTodoModel().projectedEndDate(), shownEnd.addSecs(60));
    QVERIFY(showActive(*m_window));
    QCOMPARE(app().projectedTodoModel().projectedEndDate(), shownEnd.addSecs(120));
    // An empty list: zero totals, an empty pie, the end now.
    vm().deleteTodo(u"a"_qs);
    vm().deleteTodo(u"b"_qs);
    turn();
    QCOMPARE(m_view->rows().size(), 0);
    QCOMPARE(m_view->totals()->text(), u"0m / 0m"_qs);
    // With no goals left the total is zero, and the progress has to be a plain 0 and not the
    // result of dividing by it.
    QCOMPARE(m_view->totalsPie()->pie()->props().progress, 0.0);
    QCOMPARE(app().projectedTodoModel().projectedEndDate(), m_fixture->clock->now());
}

// Crosses ten keys with five conditions, which makes fifty rows. They start from "sel=1 idle
// A,B,C", set up by keys().
void TestTodoListView::keys_data()
{
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("expected"); // empty: nothing changes
    const int alt = Qt::AltModifier;
    // The effect is the snapshot expected when the key works, or empty when the key changes
    // nothing even then. overlayStops tells whether an open overlay switches the key off.
    struct KeyCase
    {
        const char* name;
        int key;
        int modifiers;
        QString effect;
        bool overlayStops;
    };
    const QList<KeyCase> cases{
        {"down", Qt::Key_Down, 0, u"sel=2 idle A,B,C"_qs, false},
        {"up", Qt::Key_Up, 0, u"sel=0 idle A,B,C"_qs, false},
        {"opt down", Qt::Key_Down, alt, u"sel=2 idle A,C,B"_qs, false},
        {"opt up", Qt::Key_Up, alt, u"sel=0 idle B,A,C"_qs, false},
        {"Opt n", Qt::Key_N, alt, u"sel=0 idle B,A,C"_qs, false},
        {"enter", Qt::Key_Return, 0, u"sel=1 editing A,B,C"_qs, true},
        // Escape ends nothing but an edit, and while editing the page's keys are off.
        {"escape", Qt::Key_Escape, 0, QString(), true},
        {"space", Qt::Key_Space, 0, u"sel=2 editing A,B,,C"_qs, true},
        {"delete (Backspace)", Qt::Key_Backspace, 0, u"sel=1 idle A,C"_qs, false},
        {"delete (Delete)", Qt::Key_Delete, 0, u"sel=1 idle A,C"_qs, false},
    };
    for (const KeyCase& c : cases) {
        for (const QString& condition :
             {u"none"_qs, u"editing"_qs, u"timer expanded"_qs, u"input focused"_qs, u"overlay"_qs}) {
            // Editing, an expanded timer and a focused input silence the page's keys altogether.
            // An overlay stops only enter, escape and space, so arrows, moves and deletes are
            // expected to work under it.
            const bool stops = condition == u"editing" || condition == u"timer expanded" ||
                               condition == u"input focused" || (condition == u"overlay" && c.overlayStops);
            QTest::addRow("%s, %s", c.name, qPrintable(condition))
                << c.key << c.modifiers << condition << (stops ? QString() : c.effect);
        }
    }
}

// Selects B, brings about the condition, presses the key and compares snapshots taken before and
// after.
void TestTodoListView::keys()
{
    QFETCH(int, keyCode);
    QFETCH(int, modifiers);
    QFETCH(QString, condition);
    QFETCH(QString, expected);
    write({todo(u"a"_qs, u"A"_qs, 0), todo(u"b"_qs, u"B"_qs, 4096), todo(u"c"_qs, u"C"_qs, 8192)});
    build();
    vm().resolveIndex(1);
    turn();
    if (condition == u"editing") {
        vm().startEditing();
        turn();
        // The editor's field has the focus only after this delay, so without it the key would
        // reach a half-started edit.
        m_fixture->scheduler->advance(100ms);
        turn();
    } else if (condition == u"timer expanded") {
        appState().expandTimerView();
    } else if (condition == u"input focused") {
        m_other->setFocus();
        turn();
        // Makes sure that the condition really holds, since the key could otherwise be ignored for
        // some other reason.
        QVERIFY(appState().temporarilyDisableKeyboardShortcut());
    } else if (condition == u"overlay") {
        appState().setAnyOverlayViewisShown(true);
    }
    turn();
    // Taken after the condition is in place, so a change caused by setting it up is not put down
    // to the key.
    const QString before = snapshot();
    key(Qt::Key(keyCode), Qt::KeyboardModifiers(modifiers));
    // Gives delayed effects time to show, so that a key which acts late is not mistaken for one
    // that does nothing.
    m_fixture->scheduler->advance(100ms);
    turn();
    if (condition == u"editing") {
        // The editor's own field may end the edit; the list itself never changes.
        QCOMPARE(vm().activeIndex(), 1);
        QCOMPARE(titles(), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
        return;
    }
    QCOMPARE(snapshot(), expected.isEmpty() ? before : expected);
}

void TestTodoListView::dropIndicator_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("over");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("atBottom");
    QTest::newRow("the third over the first: at the top") << 2 << 0 << true << false;
    QTest::newRow("the first over the third: at the bottom") << 0 << 2 << true << true;
    QTest::newRow("the second over the first: at the top") << 1 << 0 << true << false;
    QTest::newRow("over the dragged row itself: none") << 1 << 1 << false << false;
}

void TestTodoListView::dropIndicator()
{
    QFETCH(int, from);
    QFETCH(int, over);
    QFETCH(bool, shown);
    QFETCH(bool, atBottom);
    write({todo(u"a"_qs, u"A"_qs, 0), todo(u"b"_qs, u"B"_qs, 4096), todo(u"c"_qs, u"C"_qs, 8192)});
    build();
    drag(from, over);
    QCOMPARE(m_dragged->text(), titles()[from]);
    for (int idx = 0; idx < 3; ++idx) {
        TodoListRow* row = m_view->rows()[idx];
        const bool here = idx == over && shown;
        // During a drag the rows have an indicator present, and opacity decides which one is seen.
        // Over the dragged row itself they stay at 0.
        QCOMPARE(row->dropIndicatorState().present, true);
        QCOMPARE(row->dropIndicatorState().opacity, here ? 1.0 : 0.0);
        QCOMPARE(row->indicator()->isVisible(), here);
        if (here) {
            QCOMPARE(row->dropIndicatorState().atBottom, atBottom);
            const QRect content = row->content()->geometry();
            // The line is 2 pixels high and lies inside the content. QRect::bottom() is the last
            // row of pixels: content from y 0 with height 40 has its bottom at 39, so the line
            // starts at 38 and covers 38 and 39.
            QCOMPARE(row->indicator()->geometry(),
                     QRect(0, atBottom ? content.bottom() - 1 : content.top(), row->width(), 2));
            // Reads one pixel from the middle of the line, so a line that is in place but painted
            // over or wrongly coloured fails too. The tolerance of 8 allows for small colour
            // differences.
            const QImage image = row->grab().toImage();
            const QPoint probe(row->width() / 2, row->indicator()->geometry().center().y());
            QVERIFY(colorsMatch(image.pixelColor(probe), app().appTheme().activeColor().resolved(false), 8));
        }
    }
}

// A leave without a drop puts the sortable list back to Idle. The indicators are then no longer
// present at all, unlike mid-drag, where the other rows merely have an opacity of 0.
void TestTodoListView::leavingARowHidesTheIndicator()
{
    write({todo(u"a"_qs, u"A"_qs, 0), todo(u"b"_qs, u"B"_qs, 4096), todo(u"c"_qs, u"C"_qs, 8192)});
    build();
    drag(2, 0);
    QVERIFY(m_view->rows()[0]->indicator()->isVisible());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(m_view->rows()[0], &leave);
    turn();
    QVERIFY(app().todoSortableList().state() == SortableListSignals::State::Idle);
    for (TodoListRow* row : m_view->rows()) {
        QVERIFY(!row->indicator()->isVisible());
        QVERIFY(!row->dropIndicatorState().present);
    }
    // Entering a row again brings it back.
    QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, m_dragged.get(), Qt::LeftButton, {});
    // Uses the mime data that drag() kept, as a pointer coming back with the same drag would.
    QCoreApplication::sendEvent(m_view->rows()[1], &enter);
    turn();
    QVERIFY(m_view->rows()[1]->indicator()->isVisible());
}

// Moving C to the top is one write: C gets a new order below A's, while A and B keep theirs.
void TestTodoListView::dropWritesOneOrder()
{
    write({todo(u"a"_qs, u"A"_qs, 0), todo(u"b"_qs, u"B"_qs, 4096), todo(u"c"_qs, u"C"_qs, 8192)});
    build();
    // A copy of the map, so later writes to the store do not change it.
    const QMap<QString, Todo> before = m_fixture->todoMemory->todos();
    drag(2, 0);
    QDropEvent drop(QPointF(10, 10), Qt::MoveAction, m_dragged.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_view->rows()[0], &drop);
    QVERIFY(drop.isAccepted());
    turn();
    QCOMPARE(titles(), (QStringList{u"C"_qs, u"A"_qs, u"B"_qs}));
    QStringList changed;
    for (const Todo& item : m_fixture->todoMemory->todos())
        if (!(item == before.value(item.id)))
            changed << item.id;
    QCOMPARE(changed, QStringList{u"c"_qs});
    QCOMPARE(vm().activeIndex(), 0);
    for (TodoListRow* row : m_view->rows())
        QVERIFY(!row->indicator()->isVisible());
}

// The whole map is compared, not just the titles, because a rewritten order could leave the
// visible sequence as it was.
void TestTodoListView::dropOnItsOwnRowWritesNothing()
{
    write({todo(u"a"_qs, u"A"_qs, 0), todo(u"b"_qs, u"B"_qs, 4096)});
    build();
    const QMap<QString, Todo> before = m_fixture->todoMemory->todos();
    drag(1, 1);
    QDropEvent drop(QPointF(10, 10), Qt::MoveAction, m_dragged.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_view->rows()[1], &drop);
    turn();
    QVERIFY(m_fixture->todoMemory->todos() == before);
    QCOMPARE(titles(), (QStringList{u"A"_qs, u"B"_qs}));
}

void TestTodoListView::textFromElsewhereOnlyMovesTheSelection()
{
    write({todo(u"a"_qs, u"A"_qs, 0), todo(u"b"_qs, u"B"_qs, 4096), todo(u"c"_qs, u"C"_qs, 8192)});
    build();
    const QMap<QString, Todo> before = m_fixture->todoMemory->todos();
    drag(-1, 2, u"<b>Dropped</b> from another application"_qs);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, m_dragged.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_view->rows()[2], &drop);
    turn();
    QVERIFY(m_fixture->todoMemory->todos() == before);
    QCOMPARE(titles(), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
    QCOMPARE(vm().activeIndex(), 2);
}

void TestTodoListView::noDragWhileEditing()
{
    write({todo(u"a"_qs, u"A"_qs, 0), todo(u"b"_qs, u"B"_qs, 4096)});
    build();
    // Shows that the row can be dragged while idle, so the null results further down come from the
    // editing.
    QVERIFY(m_view->rows()[1]->dragData());
    // Clears the sortable list of the drag that was just begun, before the edit starts.
    app().todoSortableList().resetStates();
    vm().resolveIndex(1);
    vm().startEditing();
    turn();
    for (TodoListRow* row : m_view->rows())
        QVERIFY(!row->dragData());
    // The buttons that carry the page's keys are looked up by title and must be disabled for as
    // long as the edit lasts.
    for (const char* title :
         {"down", "up", "opt up", "opt down", "Opt n", "enter", "escape", "space", "delete"})
        QVERIFY(!m_view->keyButton(QString::fromLatin1(title))->isEnabled());
}

void TestTodoListView::tickingACompletedTodoOnlyReopensIt()
{
    Todo done = todo(u"b"_qs, u"Done already"_qs, 4096, 1800, 600);
    done.isCompleted = true;
    write({todo(u"a"_qs, u"A"_qs, 0), done});
    build();
    TodoCheckbox* box = m_view->rows()[1]->content()->checkbox();
    QVERIFY(box->isActive());
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    turn();
    Todo expected = done;
    expected.isCompleted = false;
    QVERIFY(m_fixture->todoMemory->todos().value(u"b"_qs) == expected);
    QVERIFY(!m_view->rows()[1]->content()->checkbox()->isActive());
    QCOMPARE(vm().activeIndex(), -1);
}

// Compares row pointers before and after a rename. The old pointer of the renamed row serves only
// for comparison and must not be followed, since turn() deletes replaced widgets.
void TestTodoListView::changedTodoGetsANewRowOthersKeepTheirs()
{
    write({todo(u"a"_qs, u"A"_qs, 0), todo(u"b"_qs, u"B"_qs, 4096), todo(u"c"_qs, u"C"_qs, 8192)});
    build();
    const QList<TodoListRow*> before = m_view->rows();
    UpdateTodoPayload rename{u"b"_qs};
    rename.title = u"B2"_qs;
    vm().updateTodo(rename);
    turn();
    const QList<TodoListRow*> after = m_view->rows();
    QCOMPARE(after[0], before[0]);
    QVERIFY(after[1] != before[1]);
    QCOMPARE(after[2], before[2]);
    QCOMPARE(after[1]->content()->props().title, u"B2"_qs);
    // Earlier rows lie above later ones.
    const QObjectList stack = after[0]->parentWidget()->children();
    QVERIFY(stack.indexOf(after[0]) > stack.indexOf(after[1]));
    QVERIFY(stack.indexOf(after[1]) > stack.indexOf(after[2]));
}

// Walks through an edit from start to finish with keys alone: Return on the page opens it, Return
// in the field commits it.
void TestTodoListView::editingCommitsAndEnds()
{
    write({todo(u"a"_qs, u"A"_qs, 0), todo(u"b"_qs, u"Draft"_qs, 4096)});
    build();
    vm().resolveIndex(1);
    key(Qt::Key_Return);
    m_fixture->scheduler->advance(100ms);
    turn();
    QLineEdit* line = m_view->rows()[1]->content()->editor()->input()->findChild<QLineEdit*>();
    QVERIFY(line && line->hasFocus());
    QVERIFY(appState().temporarilyDisableKeyboardShortcut());
    // Puts the cursor at the end and drops any selection. If the text were selected, typing would
    // replace "Draft" instead of adding to it.
    line->end(false);
    QTest::keyClicks(line, u" the plan"_qs);
    QTest::keyClick(line, Qt::Key_Return);
    turn();
    m_fixture->scheduler->advance(100ms);
    turn();
    QCOMPARE(titles(), (QStringList{u"A"_qs, u"Draft the plan"_qs}));
    QVERIFY(vm().todoState() == TodoViewModel::State::idle);
    QVERIFY(!m_view->rows()[1]->content()->editor());
    // The flag has to be clear again when the editor goes, or the page's keys would stay off and
    // the Up key below would do nothing.
    QVERIFY(!appState().temporarilyDisableKeyboardShortcut());
    // The keys work again.
    key(Qt::Key_Up);
    QCOMPARE(vm().activeIndex(), 0);
}

// Counts paint events over ten simulated minutes of a running session, so that a tick which
// redraws more than the running row is noticed.
void TestTodoListView::onlyTheRunningRowRepaintsWhileCounting()
{
    write({todo(u"a"_qs, u"A"_qs, 0), todo(u"b"_qs, u"B"_qs, 4096), todo(u"c"_qs, u"C"_qs, 8192)});
    build();
    StartSessionParams params;
    params.title = u"Write"_qs;
    params.skipBreathe = true;
    QVERIFY(app().sessionTimerService().startSession(params));
    // Lets the start of the session settle before the filters go in, so that its one-time repaints
    // are not counted.
    m_fixture->scheduler->advance(200ms);
    turn();
    QWidget* running = m_view->rows()[0]->content();
    PaintCounter counter;
    const QList<QWidget*> widgets = m_window->findChildren<QWidget*>();
    for (QWidget* widget : widgets)
        widget->installEventFilter(&counter);
    constexpr int seconds = 10 * 60;
    for (int second = 0; second < seconds; ++second) {
        m_fixture->scheduler->advance(1s);
        // Repaints asked for in one second are painted before the next. Otherwise Qt would merge
        // them and the count would mean nothing.
        QCoreApplication::processEvents();
    }
    // 600 seconds must give between 300 and 601 paints, so the row may skip some ticks but may not
    // paint more often than about once a second.
    QVERIFY2(counter.counts.value(running) >= seconds / 2,
             qPrintable(QString::number(counter.counts.value(running))));
    QVERIFY(counter.counts.value(running) <= seconds + 1);
    QStringList others;
    for (QWidget* widget : widgets) {
        // Parents are left out because Qt repaints what lies behind a child that is not opaque.
        // The running row's own children belong to it.
        const bool mine = widget == running || running->isAncestorOf(widget) || widget->isAncestorOf(running);
        if (!mine && counter.counts.value(widget) > 0)
            others << QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                          QString::number(counter.counts.value(widget));
    }
    // Comparing with an empty list makes a failure print the class names and paint counts of the
    // widgets concerned.
    QCOMPARE(others, QStringList());
}

// Built without a parent, so the unique_ptr is the page's only owner.
void TestTodoListView::builderTableBuildsThePage()
{
    std::unique_ptr<QWidget> page(app().viewBuilders().todoList.build(app().viewContext(), nullptr));
    QVERIFY(qobject_cast<TodoListView*>(page.get()));
}

void TestTodoListView::screenshots_data()
{
    QTest::addColumn<ui::Appearance>("appearance");
    QTest::newRow("light") << ui::Appearance::light;
    QTest::newRow("dark") << ui::Appearance::dark;
}

void TestTodoListView::screenshots()
{
    QFETCH(ui::Appearance, appearance);
    app().appTheme().setCurrentTheme(appearance == ui::Appearance::dark ? KairuTheme::dark
                                                                        : KairuTheme::light);
    // Created before the first build, so that it covers the painting of all the pictures below.
    PainterWarnings warnings;
    build();
    saveScreenshot(*m_window, u"empty"_qs);
    // The title holds characters that rich text, QString::arg() and localisation keys treat
    // specially, so the picture shows how they come out.
    Todo done = todo(u"c"_qs, u"Send the <b>invoice</b> & %1 $receipt"_qs, 8192, 900, 900);
    done.isCompleted = true;
    write({todo(u"a"_qs, u"Draft the plan"_qs, 0, 3600, 1200), todo(u"b"_qs, u"Review the budget"_qs, 4096),
           done});
    // The page's repository reads the app's todos when the page is made.
    build();
    turn();
    saveScreenshot(*m_window, u"three-todos"_qs);
    vm().resolveIndex(1);
    turn();
    saveScreenshot(*m_window, u"selected"_qs);
    vm().startEditing();
    turn();
    m_fixture->scheduler->advance(100ms);
    turn();
    saveScreenshot(*m_window, u"editing"_qs);
    // The edit has to end first, because rows give no drag data while editing. The focus then
    // moves off the page for the last picture.
    vm().resolveEscape();
    m_other->setFocus();
    turn();
    drag(2, 0);
    saveScreenshot(*m_window, u"mid-drag"_qs);
    QCOMPARE(warnings.take(), QStringList());
}

// The screens are set up before the application object exists, since Qt chooses its platform while
// constructing it. The exit code is Qt Test's number of failures.
int main(int argc, char** argv)
{
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestTodoListView test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_todolistview.moc"
