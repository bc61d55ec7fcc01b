#pragma once

#include "app/model/todo/AddTodoPayload.h"
#include "app/model/todo/TodoStruct.h"
#include "app/model/todo/UpdateTodoPayload.h"
#include "app/todo/LoadingState.h"
#include "platform/codable/EnumText.h"
#include "platform/time/Scheduler.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

class AppState;
class CursorManagable;
class ProjectService;
class TodoRepositable;
class TodoSortableList;

// Whether a todo's title is being edited. `editingFinished` is the short step after an edit in which the
// Return that ended it cannot start the next one.
enum class TodoEditingState { idle, editing, editingFinished };

KAIRU_ENUM_TEXT(TodoEditingState, {TodoEditingState::idle, "idle"}, {TodoEditingState::editing, "editing"},
                {TodoEditingState::editingFinished, "editingFinished"})

inline bool isEditing(TodoEditingState state)
{
    return state != TodoEditingState::idle;
}

// The state behind the todo page: it loads the todos into the app's one todo list (which the mini player,
// the calendar and the timer read too), keeps the totals, and answers every key and click of the page. Each
// command decides from the editing state whether it applies. Every change goes to the repository, followed
// by a full reload; changes run as calls queued on the GUI thread in the order they were made, and none runs
// once the model is gone. GUI thread only.
class TodoViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int totalGoalDuration READ totalGoalDuration NOTIFY totalGoalDurationChanged)
    Q_PROPERTY(int totalDurationSpent READ totalDurationSpent NOTIFY totalDurationSpentChanged)

public:
    using State = TodoEditingState;
    // How long `editingFinished` lasts.
    static constexpr Scheduler::Duration editingFinishedDelay{50};

    // No cursor manager: the pointer is never hidden.
    TodoViewModel(AppState& appState, std::shared_ptr<TodoRepositable> todoRepository,
                  ProjectService& projectService, std::shared_ptr<CursorManagable> cursorManager,
                  TodoSortableList& sortableList, Scheduler& scheduler, QObject* parent = nullptr);
    ~TodoViewModel() override;

    const LoadingState& state() const { return m_state; }
    int totalGoalDuration() const { return m_totalGoalDuration; }
    int totalDurationSpent() const { return m_totalDurationSpent; }
    State todoState() const { return m_todoState; }
    TodoSortableList& sortableList() const { return m_sortableList; }
    const QList<TodoStruct>& todos() const;
    int activeIndex() const;

    void loadTodos();

    void resolveUp();
    void resolveDown();
    void resolveOptUp();
    void resolveOptDown();
    void resolveOptN();
    void resolveIndex(int idx);
    void onItemClick(int idx);
    void handleItemHover(int idx);
    void resolveReturn();
    void startEditing();
    void resolveEscape();
    void finishEditing();
    void resolveSpace();
    void resolveDelete();
    bool isKeyboardDisabled() const;

    void addTodo(const AddTodoPayload& payload);
    void addTodoAtLast();
    // Adds at `order`, or after the last todo when none is given; the title is trimmed.
    tl::expected<Todo, TodoRepositoryError> _addTodo(AddTodoPayload payload, std::optional<double> order);
    void updateTodo(const UpdateTodoPayload& payload);
    void bulkUpdateTodo(const QList<UpdateTodoPayload>& payloads);
    void deleteTodo(const QString& id);

    // The stable order of the list: by order when both todos have one, otherwise by title as plain text.
    static QList<TodoStruct> sortedTodos(QList<TodoStruct> todos);

Q_SIGNALS:
    void stateChanged();
    void totalGoalDurationChanged(int value);
    void totalDurationSpentChanged(int value);
    void todoStateChanged(kairu::TodoEditingState state);
    // Anything the page shows changed: the list, its selection, the editing state or the expanded timer.
    void changed();

private:
    void runTask(std::function<void()> task);
    void setState(LoadingState state);
    void setTodoState(State state);
    void fail(const TodoRepositoryError& error);
    AddTodoPayload emptyTodo() const;
    void moveSelected(int target);
    void addAtLastNow();
    void runUpdate(const UpdateTodoPayload& payload);

    AppState& m_appState;
    std::shared_ptr<TodoRepositable> m_todoRepository;
    ProjectService& m_projectService;
    std::shared_ptr<CursorManagable> m_cursorManager;
    TodoSortableList& m_sortableList;
    Scheduler& m_scheduler;
    LoadingState m_state = LoadingState::idle();
    int m_totalGoalDuration = 0;
    int m_totalDurationSpent = 0;
    State m_todoState = State::idle;
    Cancellable m_editingFinishedStep;
};

} // namespace kairu
