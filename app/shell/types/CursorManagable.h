#pragma once

namespace kairu {

// Hides the pointer while the user types and shows it again when it moves. The main window's issue gives
// the real manager; without a window there is no pointer to hide.
class CursorManagable
{
public:
    virtual ~CursorManagable() = default;
    virtual void hideCursor() = 0;
    virtual bool isCursorHidden() const = 0;
};

class NullCursorManager final : public CursorManagable
{
public:
    void hideCursor() override {}
    bool isCursorHidden() const override { return false; }
};

} // namespace kairu
