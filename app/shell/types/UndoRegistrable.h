#pragma once

#include "app/shell/types/MainActorResettable.h"

#include <functional>

namespace kairu {

// Makes an edit that is already applied undoable from the main window's Edit menu and from a toast, without
// knowing the window; `reset()` forgets every registered edit.
class UndoRegistrable : public MainActorResettable
{
public:
    virtual void registerUndo(std::function<void()> undoAction, std::function<void()> redoAction) = 0;
};

} // namespace kairu
