#include "app/todo/InMemoryTodoRepository.h"
#include "app/todo/TodoMemory.h"

#include <QTest>
#include <QUuid>

using namespace kairu;

namespace {

Todo builtIn(const char* id, const char* title, int goal, int spent, double order)
{
    return Todo{QString::fromUtf8(id),
                QString::fromUtf8(title),
                QString(),
                false,
                Todo::Status::active,
                goal,
                spent,
                order};
}

QList<Todo> sortedById(QList<Todo> todos)
{
    std::sort(todos.begin(), todos.end(), [](const Todo& a, const Todo& b) { return a.id < b.id; });
    return todos;
}

} // namespace

class TestInMemoryTodoRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freshMemoryListsTheBuiltInTodos();
    void addGivesANewIdAndNeverCompleted();
    void unknownIdChangesNothing_data();
    void unknownIdChangesNothing();
    void updateOfOrderAloneChangesOnlyTheOrder();
    void laterRepositoryStartsFromTheLatestTodos();
    void twoLiveRepositoriesKeepEachOthersChanges();
};

void TestInMemoryTodoRepository::freshMemoryListsTheBuiltInTodos()
{
    InMemoryTodoRepository repository(std::make_shared<TodoMemory>());
    const auto todos = repository.getTodos();
    QVERIFY(todos.has_value());
    // Written in id order to match sortedById(); by their order values the sequence would be 2, 1,
    // 3.
    const QList<Todo> expected{builtIn("1", "Hello World!", 3600, 400, 200),
                               builtIn("2", "Bug fixes and improvement", 1800, 900, 100),
                               builtIn("3", "Amazing design and marketing challenges", 1800, 60, 900)};
    QCOMPARE(sortedById(*todos), expected);
}

void TestInMemoryTodoRepository::addGivesANewIdAndNeverCompleted()
{
    auto memory = std::make_shared<TodoMemory>();
    InMemoryTodoRepository repository(memory);
    // The payload claims to be completed and has spaces around its title, to show that the first
    // is dropped and the second kept.
    const AddTodoPayload payload{u"  Call Ada "_qs, u"W"_qs, true, Todo::Status::archived, 1200, 30, 42.5};

    const auto added = repository.addTodo(payload);

    QVERIFY(added.has_value());
    // A UUID without braces: 32 hex digits and 4 hyphens make 36 characters.
    QCOMPARE(added->id.size(), 36);
    QVERIFY(!QUuid::fromString(added->id).isNull());
    QCOMPARE(*added, payload.toTodo(added->id)); // the title as given, done or not
    QVERIFY(!added->isCompleted);
    QCOMPARE(repository.todos().value(added->id), *added);
    QCOMPARE(memory->todos().value(added->id), *added);
    QCOMPARE(repository.todos().size(), 4);
    QVERIFY(repository.addTodo(payload)->id != added->id);
}

void TestInMemoryTodoRepository::unknownIdChangesNothing_data()
{
    QTest::addColumn<bool>("isDelete");
    QTest::addColumn<QString>("id");
    QTest::newRow("update, unknown id") << false << "4";
    QTest::newRow("update, empty id") << false << "";
    QTest::newRow("delete, unknown id") << true << "4";
    QTest::newRow("delete, id of another case") << true << "HELLO";
}

void TestInMemoryTodoRepository::unknownIdChangesNothing()
{
    QFETCH(bool, isDelete);
    QFETCH(QString, id);
    auto memory = std::make_shared<TodoMemory>();
    InMemoryTodoRepository repository(memory);
    const auto before = repository.todos();

    UpdateTodoPayload update;
    update.id = id;
    update.title = u"Changed"_qs;
    // Both calls give the same kind of result, so one set of checks serves updates and deletions.
    const auto result = isDelete ? repository.deleteTodo(id) : repository.updateTodo(update);

    QVERIFY(!result.has_value());
    QCOMPARE(result.error(), TodoRepositoryError(TodoError::todoNotFound(id)));
    // A failed call must leave the repository's copy, the memory and the listing as they were.
    QCOMPARE(repository.todos(), before);
    QCOMPARE(memory->todos(), before);
    QCOMPARE(sortedById(*repository.getTodos()), sortedById(before.values()));
}

void TestInMemoryTodoRepository::updateOfOrderAloneChangesOnlyTheOrder()
{
    auto memory = std::make_shared<TodoMemory>();
    InMemoryTodoRepository repository(memory);
    UpdateTodoPayload payload;
    payload.id = u"1"_qs;
    // Just the order is set. The title and the other unset fields must keep their stored values
    // instead of being overwritten with empty ones.
    payload.order = -3996;

    const auto updated = repository.updateTodo(payload);

    Todo expected = TodoMemory::builtInTodos().value(u"1"_qs);
    expected.order = -3996;
    QVERIFY(updated.has_value());
    QCOMPARE(*updated, expected);
    QCOMPARE(repository.todos().value(u"1"_qs), expected);
    QCOMPARE(memory->todos().value(u"1"_qs), expected);
    QCOMPARE(memory->todos().value(u"2"_qs), TodoMemory::builtInTodos().value(u"2"_qs));
}

void TestInMemoryTodoRepository::laterRepositoryStartsFromTheLatestTodos()
{
    auto memory = std::make_shared<TodoMemory>();
    InMemoryTodoRepository first(memory);
    const auto removed = first.deleteTodo(u"2"_qs);
    QCOMPARE(removed->title, u"Bug fixes and improvement"_qs);

    InMemoryTodoRepository later(memory);
    QCOMPARE(later.todos().keys(), (QList<QString>{u"1"_qs, u"3"_qs}));
    QVERIFY(!later.deleteTodo(u"2"_qs).has_value());
}

// A page rebuilt while the older page's model still saves: both repositories were built from the same
// todos, and each change of either must survive the other's.
void TestInMemoryTodoRepository::twoLiveRepositoriesKeepEachOthersChanges()
{
    auto memory = std::make_shared<TodoMemory>();
    InMemoryTodoRepository older(memory);
    InMemoryTodoRepository newer(memory);

    const auto added = older.addTodo({u"Plan"_qs, QString(), false, Todo::Status::active, 60, 0, 5000});
    UpdateTodoPayload rename;
    rename.id = u"3"_qs;
    rename.title = u"Design"_qs;
    QVERIFY(older.updateTodo(rename).has_value());
    QVERIFY(newer.deleteTodo(u"1"_qs).has_value());
    UpdateTodoPayload move;
    move.id = u"2"_qs;
    move.order = 1000;
    QVERIFY(newer.updateTodo(move).has_value());

    const InMemoryTodoRepository next(memory);
    QCOMPARE(next.todos().keys().size(), 3);
    QVERIFY(!next.todos().contains(u"1"_qs));
    QCOMPARE(next.todos().value(added->id), *added);
    QCOMPARE(next.todos().value(u"3"_qs).title, u"Design"_qs);
    QCOMPARE(next.todos().value(u"2"_qs).order, std::optional<double>(1000));
}

QTEST_GUILESS_MAIN(TestInMemoryTodoRepository)
#include "test_repository.moc"
