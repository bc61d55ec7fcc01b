/*
 * Turns keys, clicks and drops into repository writes and brings the list, the totals and the
 * loading state back in line after them. Selection changes act at once, while writes go through
 * runTask; inside such a task _addTodo, loadTodos and runUpdate run synchronously, so the next
 * statement already works on the reloaded list. A write queued from within a task waits until that
 * task has ended. Rows and selection are read from the sortable list rather than copied here.
 */
#include "app/todo/TodoViewModel.h"

#include "app/design/TodoSortableList.h"
#include "app/settings/appstate/AppState.h"
#include "app/shell/types/CursorManagable.h"
#include "app/store/ProjectService.h"
#include "app/todo/TodoRepositable.h"

#include <QLoggingCategory>
#include <QPointer>

namespace kairu {

Q_LOGGING_CATEGORY(lcTodoList, "kairu.todo")

namespace {

// Fills in just the id and the order, so a reorder sets no title, category or duration.
QList<UpdateTodoPayload> orderPayloads(const QList<UpdateOrder>& orders)
{
    QList<UpdateTodoPayload> payloads;
    payloads.reserve(orders.size());
    for (const UpdateOrder& order : orders) {
        UpdateTodoPayload payload;
        payload.id = order.id;
        payload.order = order.order;
        payloads.append(payload);
    }
    return payloads;
}

bool todoComesBefore(const TodoStruct& a, const TodoStruct& b)
{
    if (a.order && b.order)
        return *a.order < *b.order;
    return a.title < b.title;
}

} // namespace

TodoViewModel::TodoViewModel(AppState& appState, std::shared_ptr<TodoRepositable> todoRepository,
                             ProjectService& projectService, std::shared_ptr<CursorManagable> cursorManager,
                             TodoSortableList& sortableList, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_appState(appState), m_todoRepository(std::move(todoRepository)),
      m_projectService(projectService),
      m_cursorManager(cursorManager ? std::move(cursorManager) : std::make_shared<NullCursorManager>()),
      m_sortableList(sortableList), m_scheduler(scheduler)
{
    connect(&m_sortableList, &SortableListSignals::itemsChanged, this, &TodoViewModel::changed);
    connect(&m_sortableList, &SortableListSignals::selectedIndexChanged, this, &TodoViewModel::changed);
    connect(&m_appState, &AppState::isTimerExpandedChanged, this, &TodoViewModel::changed);
    // Queued rather than run here, so the first load starts once control is back in the event
    // loop, and the code that builds the model can connect to its signals first.
    runTask([this] {
        loadTodos();
        // The list outlives this model, and a later model installs its own callback; a drop that arrives
        // after this model is gone finds no model and writes nothing.
        m_sortableList.setDropEnd(
            [model = QPointer<TodoViewModel>(this)](int, int, const QList<UpdateOrder>& orders) {
                if (!model)
                    return;
                for (const UpdateTodoPayload& payload : orderPayloads(orders))
                    model->updateTodo(payload);
            });
    });
}

TodoViewModel::~TodoViewModel() = default;

const QList<TodoStruct>& TodoViewModel::todos() const
{
    return m_sortableList.items();
}

int TodoViewModel::activeIndex() const
{
    return m_sortableList.selectedIndex();
}

void TodoViewModel::runTask(std::function<void()> task)
{
    // Queued on this object: calls run in the order they were made, and are dropped with the model.
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void TodoViewModel::setState(LoadingState state)
{
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

void TodoViewModel::setTodoState(State state)
{
    m_todoState = state;
    Q_EMIT todoStateChanged(state);
    Q_EMIT changed();
}

void TodoViewModel::fail(const TodoRepositoryError& error)
{
    // The page shows no error; the log is where a failed change can be found.
    qCWarning(lcTodoList).noquote() << "todo change failed:" << describe(error);
    setState(LoadingState::error(error));
}

QList<TodoStruct> TodoViewModel::sortedTodos(QList<TodoStruct> todos)
{
    // Todos with and without an order compare by different keys, which is no consistent ordering, and the
    // standard sorts may read outside the list for such a comparison. An insertion sort that only ever
    // looks at its neighbours within the list is safe for any comparison and keeps equal todos in place.
    for (qsizetype i = 1; i < todos.size(); ++i) {
        TodoStruct todo = std::move(todos[i]);
        qsizetype j = i;
        for (; j > 0 && todoComesBefore(todo, todos[j - 1]); --j)
            todos[j] = std::move(todos[j - 1]);
        todos[j] = std::move(todo);
    }
    return todos;
}

void TodoViewModel::loadTodos()
{
    setState(LoadingState::loading());
    const auto stored = m_todoRepository->getTodos();
    if (!stored) {
        // A failed read leaves the rows and totals of the last good load in place.
        fail(stored.error());
        return;
    }
    QList<TodoStruct> todos;
    todos.reserve(stored->size());
    for (const Todo& todo : *stored)
        todos.append(todo.toTodoStruct(m_projectService));
    m_sortableList.setItems(sortedTodos(std::move(todos)));

    int goal = 0;
    int spent = 0;
    // Both totals are summed afresh from the rows, and their signals go out on every successful
    // load, even when the sums have not changed.
    for (const TodoStruct& todo : m_sortableList.items()) {
        goal += todo.goalDuration;
        spent += todo.durationSpent;
    }
    m_totalGoalDuration = goal;
    Q_EMIT totalGoalDurationChanged(goal);
    m_totalDurationSpent = spent;
    Q_EMIT totalDurationSpentChanged(spent);
    setState(LoadingState::idle());
}

void TodoViewModel::resolveUp()
{
    if (m_todoState != State::editing)
        m_sortableList.resolveUp();
}

void TodoViewModel::resolveDown()
{
    if (m_todoState != State::editing)
        m_sortableList.resolveDown();
}

void TodoViewModel::moveSelected(int target)
{
    const int selected = m_sortableList.selectedIndex();
    // The new orders are worked out from the rows as they are now, but bulkUpdateTodo only queues
    // them, so the selection below moves before anything is written or reloaded.
    bulkUpdateTodo(orderPayloads(m_sortableList.recalculateOrder(selected, target)));
    // The selection moves with the todo; a target outside the list is ignored, and -1 clears it.
    m_sortableList.setIndex(target);
}

void TodoViewModel::resolveOptUp()
{
    if (m_todoState == State::editing)
        return;
    m_cursorManager->hideCursor();
    moveSelected(m_sortableList.selectedIndex() - 1);
}

void TodoViewModel::resolveOptDown()
{
    if (m_todoState == State::editing)
        return;
    m_cursorManager->hideCursor();
    moveSelected(m_sortableList.selectedIndex() + 1);
}

void TodoViewModel::resolveOptN()
{
    if (m_todoState != State::editing)
        moveSelected(0);
}

void TodoViewModel::resolveIndex(int idx)
{
    if (m_todoState != State::editing)
        m_sortableList.setIndex(idx);
}

void TodoViewModel::onItemClick(int idx)
{
    if (m_todoState == State::editing)
        return;
    // A click on another row selects it and a click on the selected row edits it, so an unselected
    // row takes two clicks.
    if (idx != m_sortableList.selectedIndex())
        m_sortableList.setIndex(idx);
    else
        startEditing();
}

void TodoViewModel::handleItemHover(int idx)
{
    m_sortableList.onHover(idx);
}

void TodoViewModel::resolveReturn()
{
    startEditing();
}

void TodoViewModel::startEditing()
{
    // Only with a todo to edit: after the last todo is deleted the selection stays past the end, and an edit
    // with no row would leave the page with every key off.
    const int selected = m_sortableList.selectedIndex();
    if (m_todoState != State::idle || selected < 0 || selected >= m_sortableList.items().size())
        return;
    m_cursorManager->hideCursor();
    setTodoState(State::editing);
}

void TodoViewModel::resolveEscape()
{
    if (m_todoState == State::editing)
        setTodoState(State::idle);
}

void TodoViewModel::finishEditing()
{
    if (m_todoState != State::editing)
        return;
    // startEditing asks for idle, so it does nothing until the delayed step below has run.
    // resolveEscape goes straight back to idle without this pause.
    setTodoState(State::editingFinished);
    m_editingFinishedStep = m_scheduler.after(editingFinishedDelay, [this] {
        if (m_todoState == State::editingFinished)
            setTodoState(State::idle);
    });
}

AddTodoPayload TodoViewModel::emptyTodo() const
{
    // The order stays unset because _addTodo fills it in before the payload reaches the
    // repository.
    return AddTodoPayload{
        QString(), m_projectService.activeProject().id, false, Todo::Status::active, 60, 0, std::nullopt};
}

// Writes and reloads before it returns, so a caller can select the new row straight away. The
// callers here run it inside a queued task, which keeps it in turn with the other changes.
tl::expected<Todo, TodoRepositoryError> TodoViewModel::_addTodo(AddTodoPayload payload,
                                                                std::optional<double> order)
{
    setState(LoadingState::loading());
    payload.title = payload.title.trimmed();
    payload.order = order ? *order : m_sortableList.getNewOrder();
    auto added = m_todoRepository->addTodo(payload);
    if (!added) {
        fail(added.error());
        return added;
    }
    loadTodos();
    setState(LoadingState::idle());
    return added;
}

void TodoViewModel::addTodo(const AddTodoPayload& payload)
{
    runTask([this, payload] { (void)_addTodo(payload, std::nullopt); });
}

void TodoViewModel::addAtLastNow()
{
    if (!_addTodo(emptyTodo(), std::nullopt))
        return;
    m_sortableList.setIndex(int(m_sortableList.items().size()) - 1);
    startEditing();
}

void TodoViewModel::addTodoAtLast()
{
    runTask([this] { addAtLastNow(); });
}

void TodoViewModel::resolveSpace()
{
    if (m_todoState != State::idle)
        return;
    // The selection and the rows are read when the task runs, after changes queued earlier have
    // been applied; the editing state was checked at the key press.
    runTask([this] {
        const int selected = m_sortableList.selectedIndex();
        const QList<TodoStruct>& items = m_sortableList.items();
        if (selected < 0 && items.size() == 1) {
            addAtLastNow();
            return;
        }
        if (selected < 0) {
            const double order = !items.isEmpty() && items.first().order
                                     ? *items.first().order - SortableListOrdering::ORDER_CONST
                                     : -SortableListOrdering::ORDER_CONST;
            (void)_addTodo(emptyTodo(), order);
            // The new todo goes to the top, so the top row is edited even when the add failed.
            m_sortableList.setIndex(0);
            startEditing();
            return;
        }
        const auto after = m_sortableList.addOrderAfter(selected);
        if (!after)
            return;
        bulkUpdateTodo(orderPayloads(after->second));
        if (!_addTodo(emptyTodo(), after->first.order))
            return;
        m_sortableList.setIndex(selected + 1);
        startEditing();
    });
}

void TodoViewModel::resolveDelete()
{
    if (m_todoState != State::idle)
        return;
    // The id is taken now, so the queued delete removes the row selected at the key press even if
    // the selection moves before it runs.
    const int selected = m_sortableList.selectedIndex();
    if (selected >= 0 && selected < m_sortableList.items().size())
        deleteTodo(m_sortableList.items()[selected].id);
}

// False again in editingFinished: resolveUp and resolveDown already act then, while startEditing
// still refuses.
bool TodoViewModel::isKeyboardDisabled() const
{
    return m_todoState == State::editing || m_appState.isTimerExpanded();
}

void TodoViewModel::runUpdate(const UpdateTodoPayload& payload)
{
    setState(LoadingState::loading());
    const auto updated = m_todoRepository->updateTodo(payload);
    if (!updated) {
        fail(updated.error());
        return;
    }
    loadTodos();
}

void TodoViewModel::updateTodo(const UpdateTodoPayload& payload)
{
    runTask([this, payload] { runUpdate(payload); });
}

// Reloads once after all the writes, even when there are no payloads. The results of the single
// writes are dropped, so a refused one sets no error state and its row comes back as stored.
void TodoViewModel::bulkUpdateTodo(const QList<UpdateTodoPayload>& payloads)
{
    runTask([this, payloads] {
        // One failing todo does not keep the others from moving.
        for (const UpdateTodoPayload& payload : payloads)
            (void)m_todoRepository->updateTodo(payload);
        loadTodos();
    });
}

void TodoViewModel::deleteTodo(const QString& id)
{
    runTask([this, id] {
        setState(LoadingState::loading());
        const auto removed = m_todoRepository->deleteTodo(id);
        if (!removed) {
            fail(removed.error());
            return;
        }
        loadTodos();
    });
}

} // namespace kairu
