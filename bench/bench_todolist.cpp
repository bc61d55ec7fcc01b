// The todo page with 500 todos: Alt+Up on the middle todo, from the key press until the list has reloaded and
// painted. Reported: the longest time the GUI thread spends in one event meanwhile (target: at most 16 ms).
#include "InProcessLaunch.h"
#include "TimingApplication.h"
#include "app/design/TodoSortableList.h"
#include "app/todo/InMemoryTodoRepository.h"
#include "app/todo/TodoMemory.h"
#include "app/todo/TodoViewModel.h"
#include "gui/todo/TodoListView.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

constexpr int todoCount = 500;

std::shared_ptr<TodoMemory> manyTodos()
{
    QMap<QString, Todo> todos;
    for (int i = 0; i < todoCount; ++i) {
        Todo todo;
        todo.id = QStringLiteral("todo-%1").arg(i, 3, 10, QLatin1Char('0'));
        todo.title = QStringLiteral("Todo number %1 of the long list").arg(i);
        todo.goalDuration = 1800;
        todo.durationSpent = 60 * (i % 30);
        // Gaps of 4096 leave room for values between neighbours, such as 2048 between the first
        // two.
        todo.order = 4096.0 * i;
        todos.insert(todo.id, todo);
    }
    return std::make_shared<TodoMemory>(todos);
}

// sendEvent returns only once the event is handled, so the caller can time the handling and the
// events can live on the stack.
void press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(target, &down);
    QCoreApplication::sendEvent(target, &up);
}

void BM_TodoListOptUp(benchmark::State& state)
{
    bench::LaunchedApp launched;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* page = new TodoListView(launched.app.viewContext(), launched.app.todoSortableList(),
                                  std::make_shared<InMemoryTodoRepository>(manyTodos()));
    layout->addWidget(page);
    window.resize(480, 700);
    window.show();
    window.activateWindow();
    launched.wait(1s);
    // The rounds index the middle of the list, so a short list must stop the run here.
    if (page->vm().todos().size() != todoCount) {
        state.SkipWithError("the todos did not load");
        return;
    }
    double longest = 0;
    for (auto _ : state) {
        page->vm().resolveIndex(todoCount / 2);
        launched.wait(200ms);
        const QString moved = page->vm().todos()[todoCount / 2].id;
        // Reset only after the selection has settled, so that its events do not count towards the
        // move.
        bench::timing()->longestNs = 0;
        QElapsedTimer timer;
        timer.start();
        press(&window, Qt::Key_Up, Qt::AltModifier);
        const qint64 direct = timer.nsecsElapsed();
        launched.wait(300ms);
        if (page->vm().todos()[todoCount / 2 - 1].id != moved) {
            state.SkipWithError("Alt+Up did not move the todo");
            return;
        }
        longest = std::max(longest, double(std::max(direct, bench::timing()->longestNs)) / 1e6);
    }
    // The benchmark's own elapsed time includes the 500 ms of waits per round, so this counter is
    // the figure to read.
    state.counters["longest_event_ms"] = longest;
}
BENCHMARK(BM_TodoListOptUp)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runInProcessBenchmarks<bench::TimingApplication>(argc, argv);
}
