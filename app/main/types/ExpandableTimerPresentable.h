#pragma once

namespace kairu {

// The timer view that expands when a focus session starts and collapses when the timer goes idle.
class ExpandableTimerPresentable
{
public:
    virtual ~ExpandableTimerPresentable() = default;
    virtual bool isTimerExpanded() const = 0;
    virtual void expandTimerView() = 0;
    virtual void hideTimerView() = 0;
};

} // namespace kairu
