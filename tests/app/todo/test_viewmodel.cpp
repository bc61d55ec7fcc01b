#include "TodoFixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

// The built-in todos as the page lists them: Bug fixes (2), Hello World (1), Amazing design (3).
const QString builtInOrders = u"2:100 1:200 3:900"_qs;

// Puts index, state and orders into one text, so a single comparison also catches a side effect on
// a part the test was not aimed at.
QString snapshot(const TodoViewModel& model, const TodoFixture& f)
{
    return QString::number(model.activeIndex()) + u' ' + toString(model.todoState()) + u' ' + f.orders();
}

// Turns an operation's name from a data table into the call on the model. The lambdas hold
// references to the model, which is fine because the chosen one runs before this function returns.
void run(TodoViewModel& model, const QString& operation)
{
    const QHash<QString, std::function<void()>> operations{
        {u"Up"_qs, [&] { model.resolveUp(); }},
        {u"Down"_qs, [&] { model.resolveDown(); }},
        {u"Option-Up"_qs, [&] { model.resolveOptUp(); }},
        {u"Option-Down"_qs, [&] { model.resolveOptDown(); }},
        {u"Option-N"_qs, [&] { model.resolveOptN(); }},
        {u"index 2"_qs, [&] { model.resolveIndex(2); }},
        {u"click other row"_qs, [&] { model.onItemClick(2); }},
        {u"click selected row"_qs, [&] { model.onItemClick(model.activeIndex()); }},
        {u"Return"_qs, [&] { model.resolveReturn(); }},
        {u"Escape"_qs, [&] { model.resolveEscape(); }},
        {u"finish editing"_qs, [&] { model.finishEditing(); }},
        {u"Space"_qs, [&] { model.resolveSpace(); }},
        {u"Delete"_qs, [&] { model.resolveDelete(); }},
    };
    // A misspelt name would otherwise yield an empty std::function, and calling that throws. The
    // check leaves this helper with a failure that names the operation.
    QVERIFY2(operations.contains(operation), qPrintable(operation));
    operations.value(operation)();
}

std::shared_ptr<TodoMemory> memoryOf(const QList<Todo>& todos)
{
    return std::make_shared<TodoMemory>(todosById(todos));
}

// Todos "a", "b", … with the given orders.
QList<Todo> ordered(const QList<double>& orders)
{
    QList<Todo> todos;
    for (qsizetype i = 0; i < orders.size(); ++i) {
        const QString id(QChar(char16_t(u'a' + i)));
        todos.append(todoWith(id, id.toUpper(), orders[i]));
    }
    return todos;
}

} // namespace

class TestTodoViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstLoadListsTheBuiltInTodos();
    void loadSortsStably_data();
    void loadSortsStably();
    void keyboardReorder_data();
    void keyboardReorder();
    void dragWritesTheMovedOrder_data();
    void dragWritesTheMovedOrder();
    void space_data();
    void space();
    void guards_data();
    void guards();
    void returnRightAfterFinishingStartsNoEdit();
    void deletingTheLastTodoLeavesNothingToEdit();
    void titlesAreTrimmedOnAddOnly();
    void failureSetsStateAndKeepsTheList();
    void bulkUpdateSkipsFailuresAndReloads();
    void tasksDieWithTheModel();
    void laterModelTakesTheDrops();
    void keyboardDisabledWhileEditingOrTimerExpanded();
};

void TestTodoViewModel::firstLoadListsTheBuiltInTodos()
{
    // No settle() follows open(), so the model must come back with its list already loaded.
    TodoFixture f;
    TodoViewModel& model = f.open();

    QStringList titles;
    for (const TodoStruct& todo : model.todos()) {
        titles << todo.title;
        // No category id: the default category, whose id is empty, and not the selected one.
        QCOMPARE(todo.project.title, u"General"_qs);
    }
    QCOMPARE(titles, (QStringList{u"Bug fixes and improvement"_qs, u"Hello World!"_qs,
                                  u"Amazing design and marketing challenges"_qs}));
    // 3600 + 1800 + 1800 as the goal, and 400 + 900 + 60 spent.
    QCOMPARE(model.totalGoalDuration(), 7200);
    QCOMPARE(model.totalDurationSpent(), 1360);
    QCOMPARE(model.state(), LoadingState::idle());
    QCOMPARE(model.activeIndex(), -1);
    QCOMPARE(f.list->getActiveTodo()->id, u"2"_qs); // what a todo session takes
}

void TestTodoViewModel::loadSortsStably_data()
{
    QTest::addColumn<QList<Todo>>("todos");
    QTest::addColumn<QStringList>("titles");
    const auto none = std::nullopt;
    QTest::newRow("by order") << QList<Todo>{todoWith(u"a"_qs, u"A"_qs, 2), todoWith(u"b"_qs, u"B"_qs, -1)}
                              << QStringList{u"B"_qs, u"A"_qs};
    // Plain text comparison puts upper case before lower case, so "Zebra" comes before "apple"; a
    // comparison by locale or without case would turn them round.
    QTest::newRow("no orders: titles as plain text")
        << QList<Todo>{todoWith(u"a"_qs, u"apple"_qs, none), todoWith(u"b"_qs, u"Zebra"_qs, none)}
        << QStringList{u"Zebra"_qs, u"apple"_qs};
    // A single missing order makes the pair compare by title: "a" comes first although "b" is the
    // one with an order.
    QTest::newRow("one without order: titles")
        << QList<Todo>{todoWith(u"a"_qs, u"b"_qs, 1), todoWith(u"b"_qs, u"a"_qs, none)}
        << QStringList{u"a"_qs, u"b"_qs};
    // Equal orders do not fall back to titles, or "A" would come first. The sort has to be stable
    // for this row to hold.
    QTest::newRow("equal orders keep the stored order")
        << QList<Todo>{todoWith(u"a"_qs, u"Z"_qs, 5), todoWith(u"b"_qs, u"A"_qs, 5)}
        << QStringList{u"Z"_qs, u"A"_qs};
}

void TestTodoViewModel::loadSortsStably()
{
    QFETCH(QList<Todo>, todos);
    QFETCH(QStringList, titles);
    TodoFixture f(memoryOf(todos));
    TodoViewModel& model = f.open();
    QStringList listed;
    for (const TodoStruct& todo : model.todos())
        listed << todo.title;
    QCOMPARE(listed, titles);
}

void TestTodoViewModel::keyboardReorder_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("hides");
    QTest::newRow("third up by one") << 2 << "Option-Up"
                                     << "1 2:100 3:150 1:200" << 1;
    QTest::newRow("third to the top") << 2 << "Option-N"
                                      << "0 3:-3996 2:100 1:200" << 0;
    QTest::newRow("first down by one") << 0 << "Option-Down"
                                       << "1 1:200 2:550 3:900" << 1;
    QTest::newRow("second down to the end") << 1 << "Option-Down"
                                            << "2 2:100 3:900 1:4996" << 1;
    // With nowhere to move to, going up clears the selection while going down keeps it. Neither
    // writes an order, yet both hide the cursor.
    QTest::newRow("up from the top clears the selection") << 0 << "Option-Up"
                                                          << "-1 " + builtInOrders << 1;
    QTest::newRow("down from the end stays") << 2 << "Option-Down"
                                             << "2 " + builtInOrders << 1;
    QTest::newRow("top with no selection selects the top") << -1 << "Option-N"
                                                           << "0 " + builtInOrders << 0;
    QTest::newRow("top of the top") << 0 << "Option-N"
                                    << "0 " + builtInOrders << 0;
}

void TestTodoViewModel::keyboardReorder()
{
    QFETCH(int, selected);
    QFETCH(QString, key);
    QFETCH(QString, after);
    QFETCH(int, hides);
    TodoFixture f;
    TodoViewModel& model = f.open();
    model.resolveIndex(selected);
    // Reset after the selection, so that only hides caused by the key itself are counted.
    f.cursor->hides = 0;

    run(model, key);
    TodoFixture::settle();

    QCOMPARE(QString::number(model.activeIndex()) + u' ' + f.orders(), after);
    QCOMPARE(f.cursor->hides, hides);
}

void TestTodoViewModel::dragWritesTheMovedOrder_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("after");
    QTest::newRow("first to the end") << 0 << 2 << "2 1:200 3:900 2:4996";
    QTest::newRow("third to the top") << 2 << 0 << "0 3:-3996 2:100 1:200";
    QTest::newRow("third up by one") << 2 << 1 << "1 2:100 3:150 1:200";
    QTest::newRow("dropped where it began") << 1 << 1 << "1 " + builtInOrders;
    // Index 3 is one past the last of the three rows. Such a drop writes nothing and clears the
    // selection.
    QTest::newRow("dropped outside the list") << 1 << 3 << "-1 " + builtInOrders;
}

void TestTodoViewModel::dragWritesTheMovedOrder()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, after);
    TodoFixture f;
    TodoViewModel& model = f.open();

    // The order of calls matters: the start names the dragged row, entering names the target, and
    // the end carries out the move.
    f.list->onDragStart(from);
    f.list->onDropEnter(to);
    f.list->onDropEnd();
    TodoFixture::settle();

    QCOMPARE(QString::number(model.activeIndex()) + u' ' + f.orders(), after);
}

void TestTodoViewModel::space_data()
{
    QTest::addColumn<QList<Todo>>("todos");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("after");
    QTest::newRow("empty list") << QList<Todo>{} << -1 << "0 editing +:-4096";
    QTest::newRow("one todo, no selection") << ordered({500}) << -1 << "1 editing a:500 +:4596";
    QTest::newRow("three, no selection")
        << ordered({0, 4096, 8192}) << -1 << "0 editing +:-4096 a:0 b:4096 c:8192";
    // Halfway between the neighbours: (4096 + 8192) / 2 = 6144.
    QTest::newRow("after the second of three")
        << ordered({0, 4096, 8192}) << 1 << "2 editing a:0 b:4096 +:6144 c:8192";
    QTest::newRow("after the last") << ordered({0, 900}) << 1 << "2 editing a:0 b:900 +:4996";
    QTest::newRow("narrow gap renumbers") << ordered({0, 0.1}) << 0 << "1 editing a:0 +:2048 b:4096";
}

void TestTodoViewModel::space()
{
    QFETCH(QList<Todo>, todos);
    QFETCH(int, selected);
    QFETCH(QString, after);
    TodoFixture f(memoryOf(todos));
    TodoViewModel& model = f.open();
    model.resolveIndex(selected);

    model.resolveSpace();
    TodoFixture::settle();

    QCOMPARE(snapshot(model, f), after);
    const TodoStruct added = model.todos()[model.activeIndex()];
    QCOMPARE(added.title, QString());
    QCOMPARE(added.project, f.projects->activeProject());
    QCOMPARE(added.goalDuration, 60);
    QCOMPARE(added.durationSpent, 0);
    QVERIFY(!added.isCompleted);
    QVERIFY(added.status == Todo::Status::active);
    QCOMPARE(f.memory->todos().size(), todos.size() + 1);
}

// Crosses the operations with the three editing states. While editing, everything but Escape and
// finishing is ignored. In editingFinished the moves and selections work again, while those that
// would start an edit, add or delete are still held back.
void TestTodoViewModel::guards_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("from");
    // One operation with its expected outcome for each state it may start from.
    QTest::addColumn<QString>("after");
    // The second todo (Hello World) is selected; "=" is the list unchanged.
    struct Row
    {
        const char* operation;
        const char* idle;
        const char* editing;
        const char* editingFinished;
    };
    const Row rows[] = {
        {"Up", "0 idle =", "1 editing =", "0 editingFinished ="},
        {"Down", "2 idle =", "1 editing =", "2 editingFinished ="},
        {"Option-Up", "0 idle 1:-3996 2:100 3:900", "1 editing =", "0 editingFinished 1:-3996 2:100 3:900"},
        {"Option-Down", "2 idle 2:100 3:900 1:4996", "1 editing =", "2 editingFinished 2:100 3:900 1:4996"},
        {"Option-N", "0 idle 1:-3996 2:100 3:900", "1 editing =", "0 editingFinished 1:-3996 2:100 3:900"},
        {"index 2", "2 idle =", "1 editing =", "2 editingFinished ="},
        {"click other row", "2 idle =", "1 editing =", "2 editingFinished ="},
        {"click selected row", "1 editing =", "1 editing =", "1 editingFinished ="},
        {"Return", "1 editing =", "1 editing =", "1 editingFinished ="},
        {"Escape", "1 idle =", "1 idle =", "1 editingFinished ="},
        {"finish editing", "1 idle =", "1 editingFinished =", "1 editingFinished ="},
        {"Space", "2 editing 2:100 1:200 +:550 3:900", "1 editing =", "1 editingFinished ="},
        {"Delete", "1 idle 2:100 3:900", "1 editing =", "1 editingFinished ="},
    };
    // Thirteen operations in three states make 39 test rows, each named like "Up while editing".
    for (const Row& row : rows) {
        const std::pair<const char*, const char*> effects[] = {
            {"idle", row.idle}, {"editing", row.editing}, {"editingFinished", row.editingFinished}};
        for (const auto& [state, effect] : effects) {
            QString after = QString::fromUtf8(effect);
            // "0 idle =" becomes "0 idle 2:100 1:200 3:900". Outcomes that list their own orders
            // contain no "=" and pass unchanged.
            after.replace(u"="_qs, builtInOrders);
            QTest::addRow("%s while %s", row.operation, state)
                << QString::fromUtf8(row.operation) << QString::fromUtf8(state) << after;
        }
    }
}

void TestTodoViewModel::guards()
{
    QFETCH(QString, operation);
    QFETCH(QString, from);
    QFETCH(QString, after);
    TodoFixture f;
    TodoViewModel& model = f.open();
    model.resolveIndex(1);
    // Finishing does nothing from idle, so editingFinished has to be reached through an edit.
    if (from != u"idle"_qs)
        model.startEditing();
    if (from == u"editingFinished"_qs)
        model.finishEditing();
    // Makes sure the setup reached the intended state; otherwise an ignored operation could pass
    // for the wrong reason.
    QCOMPARE(toString(model.todoState()), from);

    run(model, operation);
    TodoFixture::settle(); // the clock stands still: editingFinished lasts

    QCOMPARE(snapshot(model, f), after);
}

// For 50 ms after an edit ends, Return is ignored, so a key press that finished the edit cannot at
// once open it again.
void TestTodoViewModel::returnRightAfterFinishingStartsNoEdit()
{
    TodoFixture f;
    TodoViewModel& model = f.open();
    model.resolveIndex(0);
    model.resolveReturn();
    // Created after the edit began, so that change is not among the three counted below.
    QSignalSpy states(&model, &TodoViewModel::todoStateChanged);
    model.finishEditing();

    // One millisecond short of the limit: Return must neither start an edit nor emit a state
    // change.
    f.app.scheduler.advance(49ms);
    model.resolveReturn();
    QVERIFY(model.todoState() == TodoEditingState::editingFinished);
    // The 50th millisecond brings back idle without any call on the model.
    f.app.scheduler.advance(1ms);
    QVERIFY(model.todoState() == TodoEditingState::idle);
    model.resolveReturn();
    QVERIFY(model.todoState() == TodoEditingState::editing);
    QCOMPARE(states.size(), 3); // editingFinished, idle, editing
}

// The selection stays one past the end; Return and a click there must not enter an edit with no row,
// which would leave the page with every key off.
void TestTodoViewModel::deletingTheLastTodoLeavesNothingToEdit()
{
    TodoFixture f;
    TodoViewModel& model = f.open();
    // Row 2 is the last of three. Once it is deleted, index 2 points past the two that are left.
    model.resolveIndex(2);
    model.resolveDelete();
    TodoFixture::settle();
    QCOMPARE(snapshot(model, f), u"2 idle 2:100 1:200"_qs);

    // All three ways into an edit are tried, since each has to check that the selected row exists.
    model.resolveReturn();
    model.onItemClick(2);
    model.startEditing();
    QVERIFY(model.todoState() == TodoEditingState::idle);
    QVERIFY(!model.isKeyboardDisabled());
    // Moving up from the index past the end reaches the real last row, so the keyboard is still of
    // use.
    model.resolveUp();
    QCOMPARE(model.activeIndex(), 1);
}

void TestTodoViewModel::titlesAreTrimmedOnAddOnly()
{
    TodoFixture f;
    TodoViewModel& model = f.open();
    model.addTodo({u" \n  \t"_qs, QString(), false, Todo::Status::active, 60, 0, std::nullopt});
    model.addTodo({u"  Write the report \n"_qs, QString(), false, Todo::Status::active, 60, 0, std::nullopt});
    TodoFixture::settle();
    QCOMPARE(model.todos()[3].title, QString());
    QCOMPARE(model.todos()[3].order, std::optional<double>(900 + 4096));
    QCOMPARE(model.todos()[4].title, u"Write the report"_qs);

    UpdateTodoPayload edit;
    edit.id = u"1"_qs;
    edit.title = u"  spaced  "_qs;
    model.updateTodo(edit);
    TodoFixture::settle();
    QCOMPARE(model.todos()[1].title, u"  spaced  "_qs);
}

void TestTodoViewModel::failureSetsStateAndKeepsTheList()
{
    TodoFixture f;
    TodoViewModel& model = f.open();
    const auto before = model.todos();

    // Has to come before the change, as the warning is expected from then on. The test also fails
    // if the warning never appears.
    QTest::ignoreMessage(QtWarningMsg, "todo change failed: todo not found: gone");
    model.deleteTodo(u"gone"_qs);
    TodoFixture::settle();
    // The state carries the id that was not found, so the second failure below can be told from
    // this one.
    QCOMPARE(model.state(), LoadingState::error(TodoError::todoNotFound(u"gone"_qs)));
    QCOMPARE(model.todos(), before);

    QTest::ignoreMessage(QtWarningMsg, "todo change failed: todo not found: 9");
    UpdateTodoPayload update;
    update.id = u"9"_qs;
    update.title = u"x"_qs;
    model.updateTodo(update);
    TodoFixture::settle();
    QCOMPARE(model.state(), LoadingState::error(TodoError::todoNotFound(u"9"_qs)));

    // A successful load clears the error left by the failed change.
    model.loadTodos();
    QCOMPARE(model.state(), LoadingState::idle());
}

void TestTodoViewModel::bulkUpdateSkipsFailuresAndReloads()
{
    TodoFixture f;
    TodoViewModel& model = f.open();
    UpdateTodoPayload unknown;
    unknown.id = u"9"_qs;
    unknown.order = 1;
    UpdateTodoPayload move;
    move.id = u"3"_qs;
    move.order = 0;

    model.bulkUpdateTodo({unknown, move});
    TodoFixture::settle();

    QCOMPARE(f.orders(), u"3:0 2:100 1:200"_qs);
    QCOMPARE(model.state(), LoadingState::idle());
}

void TestTodoViewModel::tasksDieWithTheModel()
{
    TodoFixture f;
    f.open().deleteTodo(u"1"_qs);
    f.models.clear();
    TodoFixture::settle();
    QVERIFY(f.memory->todos().contains(u"1"_qs));

    // The list outlives the page; a drop with no page writes nothing and does not crash.
    f.list->onDragStart(0);
    f.list->onDropEnter(2);
    f.list->onDropEnd();
    TodoFixture::settle();
    QCOMPARE(f.memory->todos(), TodoMemory::builtInTodos());
}

void TestTodoViewModel::laterModelTakesTheDrops()
{
    TodoFixture f;
    TodoViewModel& older = f.open();
    TodoViewModel& newer = f.open();
    // Both models work on one sortable list, so a drop has to be passed to one of them, not to
    // both.
    QCOMPARE(&newer.sortableList(), &older.sortableList());

    f.list->onDragStart(2);
    f.list->onDropEnter(0);
    f.list->onDropEnd();
    TodoFixture::settle();

    // The newer model's repository makes the change, 100 - 4096 = -3996. The older repository's
    // own copy still says 900, which shows that its model took no part in the drop.
    QCOMPARE(f.repositories.last()->todos().value(u"3"_qs).order, std::optional<double>(-3996));
    QCOMPARE(f.repositories.first()->todos().value(u"3"_qs).order, std::optional<double>(900));
    QCOMPARE(f.memory->todos().value(u"3"_qs).order, std::optional<double>(-3996));
}

void TestTodoViewModel::keyboardDisabledWhileEditingOrTimerExpanded()
{
    TodoFixture f;
    TodoViewModel& model = f.open();
    // Expanding the timer view has to announce itself once, so that whoever shows the keyboard
    // state reads it again.
    QSignalSpy changed(&model, &TodoViewModel::changed);
    QVERIFY(!model.isKeyboardDisabled());
    f.app.appState->expandTimerView();
    QVERIFY(model.isKeyboardDisabled());
    QCOMPARE(changed.size(), 1);
    // Hidden again before the edit starts, which leaves the edit as the one reason for the
    // keyboard to be off.
    f.app.appState->hideTimerView();
    model.resolveIndex(0);
    model.startEditing();
    QVERIFY(model.isKeyboardDisabled());
    model.finishEditing();
    QVERIFY(!model.isKeyboardDisabled()); // the navigation keys work again at once
}

QTEST_GUILESS_MAIN(TestTodoViewModel)
#include "test_viewmodel.moc"
