#pragma once

#include <QString>

namespace kairu {

// The main window's level, activation and miniaturising.
class WindowManagable
{
public:
    virtual ~WindowManagable() = default;
    virtual void setWindowLevelToFloat() = 0;
    virtual void setWindowLevelToNormal() = 0;
    virtual void activateWindow() = 0;
    virtual void miniaturizeWindow() = 0;
    virtual void toggleWindowVisibility() = 0;
    virtual void setWindowTitle(const QString& title) = 0;
};

// Stands in until the main window exists.
class NullWindowManager final : public WindowManagable
{
public:
    void setWindowLevelToFloat() override {}
    void setWindowLevelToNormal() override {}
    void activateWindow() override {}
    void miniaturizeWindow() override {}
    void toggleWindowVisibility() override {}
    void setWindowTitle(const QString&) override {}
};

} // namespace kairu
