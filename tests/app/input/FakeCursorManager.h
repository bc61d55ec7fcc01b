#pragma once

#include "app/shell/types/CursorManagable.h"

namespace kairu::test {

// Hides the pointer like the real manager: until the test says the mouse moved.
class FakeCursorManager final : public CursorManagable
{
public:
    void hideCursor() override
    {
        ++hides;
        hidden = true;
    }
    bool isCursorHidden() const override { return hidden; }
    void mouseMoved() { hidden = false; }

    int hides = 0;
    bool hidden = false;
};

} // namespace kairu::test
