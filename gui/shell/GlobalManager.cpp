/*
 * Gathers the edits registered in one event loop turn into a single undo step and offers each
 * change for undo in a toast. registerUndo pushes a step onto the current stack, or adds to the
 * open one, and a queued call closes it. Undoing or redoing a step runs its edits and posts
 * another toast. Menu actions follow whichever stack the provider returns at the moment, and that
 * may be none.
 */
#include "gui/shell/GlobalManager.h"

#include "app/model/Localization.h"

#include <QAction>
#include <QUndoStack>

namespace kairu {

// Owned by the manager, while steps and toasts hold weak references. Either may outlive the
// manager: a toast button then does nothing, and a step still runs its edits but posts no toast.
struct GlobalManager::Shared
{
    UndoStackProvider undoStackProvider;
    ToastPoster postToast;
    // The step that registrations of the current turn join; it closes at the end of the turn.
    Step* openStep = nullptr;

    void postUndoToast(const std::weak_ptr<Shared>& self) const
    {
        postToast(ToastMessage{undoString(), QStringLiteral("$updated"), [self] {
                                   // The history is looked up again when the button is pressed.
                                   if (const auto shared = self.lock()) {
                                       if (QUndoStack* stack = shared->undoStackProvider())
                                           stack->undo();
                                   }
                               }});
    }
};

// One undoable step: the edits registered in one turn, undone in reverse order and redone in order.
class GlobalManager::Step final : public QUndoCommand
{
public:
    explicit Step(std::weak_ptr<Shared> shared) : m_shared(std::move(shared)) {}
    ~Step() override
    {
        // The stack deletes steps when it is cleared or when a push discards undone ones, so an
        // open step must not leave a dangling pointer behind.
        if (const auto shared = m_shared.lock(); shared && shared->openStep == this)
            shared->openStep = nullptr;
    }

    void add(std::function<void()> undoAction, std::function<void()> redoAction)
    {
        m_edits.append({std::move(undoAction), std::move(redoAction)});
    }

    void undo() override
    {
        // Later edits may build on earlier ones: edits A, B, C are undone as C, B, A and redone as
        // A, B, C.
        for (auto it = m_edits.crbegin(); it != m_edits.crend(); ++it)
            it->undoAction();
        announce();
    }

    void redo() override
    {
        // Pushing runs redo once; the caller has applied the edits already.
        if (m_pushed) {
            for (const Edit& edit : m_edits)
                edit.redoAction();
            announce();
        }
        // Set by the push itself, so the next call is a real redo.
        m_pushed = true;
    }

private:
    struct Edit
    {
        std::function<void()> undoAction;
        std::function<void()> redoAction;
    };

    void announce()
    {
        if (const auto shared = m_shared.lock()) {
            if (shared->openStep == this)
                shared->openStep = nullptr; // an edit registered after an undo is a step of its own
            shared->postUndoToast(m_shared);
        }
    }

    std::weak_ptr<Shared> m_shared;
    QList<Edit> m_edits;
    bool m_pushed = false;
};

namespace {

// Whether `step` is still the newest step of `stack`, nothing undone since.
bool isNewestStep(const QUndoCommand* step, const QUndoStack& stack)
{
    // With three steps and nothing undone, index and count are both 3 and command(2) is compared.
    // After one undo the index is 2, and the answer is false.
    return step && stack.index() == stack.count() && stack.index() > 0 &&
           stack.command(stack.index() - 1) == step;
}

} // namespace

GlobalManager::GlobalManager(UndoStackProvider undoStackProvider, ToastPoster postToast, QObject* parent)
    : QObject(parent),
      m_shared(std::make_shared<Shared>(Shared{std::move(undoStackProvider), std::move(postToast), nullptr}))
{
}

GlobalManager::~GlobalManager() = default;

QUndoStack* GlobalManager::undo() const
{
    return m_shared->undoStackProvider();
}

void GlobalManager::registerUndo(std::function<void()> undoAction, std::function<void()> redoAction)
{
    QUndoStack* stack = undo();
    if (!stack)
        return;
    // The open step also fails this test when the provider has switched to another stack, so the
    // edit starts a new step there.
    if (!isNewestStep(m_shared->openStep, *stack)) {
        auto* step = new Step(m_shared);
        // The stack takes ownership. openStep is set after the push, because pushing may delete
        // undone steps, whose destructor can clear it.
        stack->push(step);
        m_shared->openStep = step;
        QMetaObject::invokeMethod(
            this,
            [shared = std::weak_ptr<Shared>(m_shared), step] {
                // The comparison keeps this call from closing a different step opened later in the
                // same turn.
                if (const auto s = shared.lock(); s && s->openStep == step)
                    s->openStep = nullptr;
            },
            Qt::QueuedConnection);
    }
    // The step is already on the stack and grows in place, so three edits in one turn are undone
    // together.
    m_shared->openStep->add(std::move(undoAction), std::move(redoAction));
    m_shared->postUndoToast(m_shared);
    refreshActions();
}

void GlobalManager::reset()
{
    // Clearing deletes the steps, and their destructors close the open one.
    if (QUndoStack* stack = undo())
        stack->clear();
    refreshActions();
}

QAction* GlobalManager::createUndoAction(QObject* parent)
{
    return createAction(parent, QStringLiteral("$undo_action"), QKeySequence::Undo, &QUndoStack::undo,
                        &QUndoStack::canUndo);
}

QAction* GlobalManager::createRedoAction(QObject* parent)
{
    return createAction(parent, QStringLiteral("$redo_action"), QKeySequence::Redo, &QUndoStack::redo,
                        &QUndoStack::canRedo);
}

QAction* GlobalManager::createAction(QObject* parent, const QString& key, QKeySequence::StandardKey keys,
                                     void (QUndoStack::*command)(), bool (QUndoStack::*isPossible)() const)
{
    auto* action = new QAction(localizedString(key), parent);
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, [this, command] {
        // The stack is looked up at the time of the click, so the action keeps working after the
        // provider switches stacks.
        if (QUndoStack* stack = undo())
            (stack->*command)();
    });
    m_actions.append({action, isPossible});
    refreshActions();
    return action;
}

void GlobalManager::refreshActions()
{
    QUndoStack* stack = undo();
    // The signal connection moves along with the stack; otherwise changes in the old one would go
    // on refreshing the actions and those in the new one would not.
    if (stack != m_watchedStack) {
        if (m_watchedStack)
            disconnect(m_watchedStack, nullptr, this, nullptr);
        m_watchedStack = stack;
        if (stack)
            connect(stack, &QUndoStack::indexChanged, this, &GlobalManager::refreshActions);
    }
    for (const MenuAction& entry : std::as_const(m_actions)) {
        // Without a stack the actions are disabled.
        if (entry.action)
            entry.action->setEnabled(stack && (stack->*entry.isPossible)());
    }
}

} // namespace kairu
