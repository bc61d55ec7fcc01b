#pragma once

#include "app/design/types/ToastMessage.h"
#include "app/shell/types/UndoRegistrable.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QUndoStack;

namespace kairu {

// The undo registry of the services: edits they have already applied become undoable and redoable from the
// Edit menu, from the keyboard and from a toast, on the main window's undo history. The history is looked up
// at every call, so before the main window exists nothing is registered and no toast is shown. Edits
// registered in one turn of the event loop are undone and redone as one step.
class GlobalManager final : public QObject, public UndoRegistrable
{
    Q_OBJECT

public:
    using UndoStackProvider = std::function<QUndoStack*()>;
    using ToastPoster = std::function<void(ToastMessage)>;

    GlobalManager(UndoStackProvider undoStackProvider, ToastPoster postToast, QObject* parent = nullptr);
    ~GlobalManager() override;

    // The main window's undo history; none while there is no main window.
    QUndoStack* undo() const;
    // Shows the toast at once and again at every undo and redo of the step.
    void registerUndo(std::function<void()> undoAction, std::function<void()> redoAction) override;
    // Forgets every step, undone or not.
    void reset() override;

    // The Edit menu's commands; each acts on the history found when it is chosen and is enabled while that
    // history has a step to undo or redo.
    QAction* createUndoAction(QObject* parent);
    QAction* createRedoAction(QObject* parent);

private:
    class Step;
    struct Shared;
    struct MenuAction
    {
        QPointer<QAction> action;
        bool (QUndoStack::*isPossible)() const;
    };

    QAction* createAction(QObject* parent, const QString& key, QKeySequence::StandardKey keys,
                          void (QUndoStack::*command)(), bool (QUndoStack::*isPossible)() const);
    void refreshActions();

    std::shared_ptr<Shared> m_shared;
    QList<MenuAction> m_actions;
    QPointer<QUndoStack> m_watchedStack;
};

} // namespace kairu
