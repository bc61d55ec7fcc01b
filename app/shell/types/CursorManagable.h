#pragma once

namespace kairu {

// Hides the pointer while the user types and shows it again when it moves. Without a window there is no
// pointer to hide: the null manager stands in for headless use.
class CursorManagable
{
public:
    virtual ~CursorManagable() = default;
    virtual void hideCursor() = 0;
    virtual bool isCursorHidden() const = 0;
    bool isCursorShown() const { return !isCursorHidden(); }
};

class NullCursorManager final : public CursorManagable
{
public:
    void hideCursor() override {}
    bool isCursorHidden() const override { return false; }
};

} // namespace kairu
