#pragma once

#include <functional>

namespace kairu {

// The drop target of one row of a sortable list: the row's widget turns its drag events into these three
// calls.
struct DragDropDelegate
{
    std::function<void(int index)> onDropEnter;
    std::function<void()> onDropEnd;
    std::function<void()> onExit;
    // The row's index in the list's items.
    int index = -1;

    void dropEntered() const { onDropEnter(index); }
    // Always accepts the drop.
    bool performDrop() const
    {
        onDropEnd();
        return true;
    }
    void dropExited() const { onExit(); }
};

} // namespace kairu
