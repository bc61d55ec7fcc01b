#pragma once

namespace kairu::ui {

// A view that wants to know when a transition slot puts it on screen and takes it away, whatever the
// transition: its appearance and disappearance, which shows and hides (a minimised window, a hidden sheet)
// are not.
class SlotHooks
{
public:
    virtual ~SlotHooks() = default;
    virtual void inserted() = 0;
    virtual void removed() = 0;
};

} // namespace kairu::ui
