#include "FixedProjectService.h"
#include "RecordsTestEnvironment.h"
#include "app/model/project/StringId.h"
#include "app/model/todo/AddTodoPayload.h"
#include "app/model/todo/TodoStruct.h"
#include "app/model/todo/UpdateTodoPayload.h"

using namespace kairu;

static_assert(ListSortAndDragDrop<TodoStruct>);

namespace {

Todo todo()
{
    return Todo{"1", "Hello World!", "W1", false, Todo::Status::active, 3600, 400, 200.0};
}

} // namespace

class TestTodo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newTodoIsNeverDone()
    {
        // Completion goes in as true and must come out as false, while the archived status is
        // kept, so only the flag is overridden.
        const AddTodoPayload payload{"Read", "W1", true, Todo::Status::archived, 1800, 60, std::nullopt};
        const Todo created = payload.toTodo("N1");
        QCOMPARE(created, (Todo{"N1", "Read", "W1", false, Todo::Status::archived, 1800, 60, std::nullopt}));
    }

    void applyTo_data()
    {
        QTest::addColumn<UpdateTodoPayload>("payload");
        QTest::addColumn<Todo>("expected");
        Todo retitled = todo();
        retitled.title = "Bug fixes";
        QTest::newRow("title only") << UpdateTodoPayload{.id = "1", .title = "Bug fixes"} << retitled;
        QTest::newRow("nothing set keeps order") << UpdateTodoPayload{.id = "1"} << todo();
        Todo emptied = todo();
        // An empty string, true and 0.0 are values that were set, so they overwrite; only an
        // absent optional leaves the old field alone.
        emptied.projectId = "";
        emptied.isCompleted = true;
        emptied.order = 0.0;
        QTest::newRow("explicit empty values")
            << UpdateTodoPayload{.id = "1", .projectId = "", .isCompleted = true, .order = 0.0} << emptied;
    }
    void applyTo()
    {
        QFETCH(UpdateTodoPayload, payload);
        QFETCH(Todo, expected);
        const auto updated = payload.applyTo(todo());
        QVERIFY(updated.has_value());
        QCOMPARE(*updated, expected);
    }

    void applyToAnotherTodoFails()
    {
        const auto result = UpdateTodoPayload{.id = "2", .title = "x"}.applyTo(todo());
        QVERIFY(!result.has_value());
        QCOMPARE(result.error(), QStringLiteral("ID is not the same"));
    }

    void withoutOrderStaysWithout()
    {
        Todo unordered = todo();
        unordered.order.reset();
        const UpdateTodoPayload payload{.id = "1", .title = "t"};
        QVERIFY(!payload.applyTo(unordered)->order.has_value());
    }

    void equalityAndHash()
    {
        Todo none = todo();
        none.order.reset();
        Todo zero = todo();
        zero.order = 0.0;
        Todo negativeZero = todo();
        // 0.0 and -0.0 compare equal but differ in their bits, so a hash over the raw bytes would
        // break the rule that equal values hash alike.
        negativeZero.order = -0.0;
        QVERIFY(none != zero);
        QCOMPARE(zero, negativeZero);
        QCOMPARE(qHash(zero), qHash(negativeZero));
        QVERIFY(qHash(none) != qHash(zero));
    }

    void status()
    {
        QVERIFY(TodoStatusFromString(u"active") == Todo::Status::active);
        QVERIFY(TodoStatusFromString(u"archived") == Todo::Status::archived);
        // Matching is case-sensitive, and an unknown word yields an empty result instead of a
        // default status.
        QVERIFY(!TodoStatusFromString(u"Active"));
        QCOMPARE(toString(Todo::Status::archived), QStringLiteral("archived"));
    }

    void toTodoStruct()
    {
        const Project work{"W1", "Work", std::nullopt, ProjectStatus::active, ColorHash::one};
        const Project selected{"S", "Selected", std::nullopt, ProjectStatus::active, ColorHash::two};
        // The service knows only W1 and has S selected, so the unknown id GONE below must resolve
        // to S.
        const testing::FixedProjectService service({work}, selected);
        const TodoStruct resolved = todo().toTodoStruct(service);
        QCOMPARE(resolved,
                 (TodoStruct{"1", "Hello World!", work, false, Todo::Status::active, 3600, 400, 200.0}));
        Todo orphan = todo();
        orphan.projectId = "GONE";
        QCOMPARE(orphan.toTodoStruct(service).project, selected);
    }
};

KAIRU_BERLIN_TEST_MAIN(TestTodo)
#include "test_todo.moc"
