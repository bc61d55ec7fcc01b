/*
 * Turns each window operation into a public field that a caller can read afterwards. The flags
 * start false and no method here sets them back, so they tell that an operation was asked for at
 * least once, not how often or in what order.
 */
#pragma once

#include "app/shell/types/WindowManagable.h"

namespace kairu {

// Notes which window operations were asked for, and the last title; does nothing else.
class MockWindowManager final : public WindowManagable
{
public:
    void setWindowLevelToFloat() override { setWindowLevelToFloatCalled = true; }
    void setWindowLevelToNormal() override { setWindowLevelToNormalCalled = true; }
    void activateWindow() override { activateWindowCalled = true; }
    void miniaturizeWindow() override { miniaturizeWindowCalled = true; }
    void toggleWindowVisibility() override { toggleWindowVisibilityCalled = true; }
    void setWindowTitle(const QString& title) override { setWindowTitleString = title; }

    bool setWindowLevelToFloatCalled = false;
    bool setWindowLevelToNormalCalled = false;
    bool activateWindowCalled = false;
    bool miniaturizeWindowCalled = false;
    bool toggleWindowVisibilityCalled = false;
    // Empty until the first call, and also after a call with an empty title.
    QString setWindowTitleString;
};

} // namespace kairu
