// The day calendar's projected blocks: one recomputation of `invalidateTodoCalendars` with 500 todos after a
// running free session, as the GUI thread runs it every 15 seconds (target: at most 1 ms).
#include "app/engine/MachineFixture.h"

#include "app/calendar/ProjectedTodoModel.h"
#include "app/design/TodoSortableList.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

// The size check in the benchmark is derived from this count, so changing it needs no second edit.
constexpr int todoCount = 500;

QList<TodoStruct> manyTodos()
{
    QList<TodoStruct> todos;
    for (int i = 0; i < todoCount; ++i) {
        TodoStruct todo;
        todo.id = QStringLiteral("todo-%1").arg(i);
        todo.title = QStringLiteral("Todo number %1 of the long list").arg(i);
        todo.goalDuration = 1800;
        todo.durationSpent = 60 * (i % 40);
        todo.order = 4096.0 * i;
        todos.append(todo);
    }
    return todos;
}

void BM_InvalidateTodoCalendars(benchmark::State& state)
{
    test::MachineFixture machine;
    TodoSortableList todoList(TodoSortableList::SuggestionBoxModelParams{},
                              [](int, int, const QList<UpdateOrder>&) {});
    ProjectedTodoModel model(todoList, machine.m(), *machine.projects, machine.app.clock,
                             machine.app.scheduler);
    todoList.setItems(manyTodos());
    machine.startFocus();
    machine.advance(60);
    if (model.calculatedTodoCalendars().size() != todoCount + 1) {
        state.SkipWithError("the blocks were not projected");
        return;
    }
    QElapsedTimer timer;
    double longest = 0;
    for (auto _ : state) {
        timer.start();
        model.invalidateTodoCalendars();
        // In seconds, the unit SetIterationTime takes; the counter below turns the longest one
        // into milliseconds.
        const double elapsed = double(timer.nsecsElapsed()) / 1e9;
        longest = std::max(longest, elapsed);
        state.SetIterationTime(elapsed);
    }
    state.counters["longest_ms"] = longest * 1000;
}

} // namespace

// Manual time makes the library report the values given to SetIterationTime instead of its own
// measurement of the loop.
BENCHMARK(BM_InvalidateTodoCalendars)->UseManualTime()->Unit(benchmark::kMicrosecond);
