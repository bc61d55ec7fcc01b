#pragma once

#include "app/shell/types/SessionWindowState.h"

namespace kairu {

// The main window's form (standard or minimised floating), its styles and the saved frame of each form.
class SessionWindowManagable
{
public:
    virtual ~SessionWindowManagable() = default;
    virtual void setStandardWindowFrame() = 0;
    virtual void setMinimizedWindowFrame() = 0;
    virtual void setMinimizedWindowStyle() = 0;
    virtual void setStandardWindowStyle() = 0;
    virtual void setWindowFrameToSetting() = 0;
    virtual void setWindowFrameFromSetting() = 0;
    virtual void saveStandardWindowFrame() = 0;
    virtual void saveMinimizedWindowFrame() = 0;
    virtual void saveSessionWindowState(SessionWindowState state) = 0;
    virtual SessionWindowState getSessionWindowState() = 0;
};

// Stands in until the main window exists; its window is always in the standard form.
class NullSessionWindowManager final : public SessionWindowManagable
{
public:
    void setStandardWindowFrame() override {}
    void setMinimizedWindowFrame() override {}
    void setMinimizedWindowStyle() override {}
    void setStandardWindowStyle() override {}
    void setWindowFrameToSetting() override {}
    void setWindowFrameFromSetting() override {}
    void saveStandardWindowFrame() override {}
    void saveMinimizedWindowFrame() override {}
    void saveSessionWindowState(SessionWindowState) override {}
    SessionWindowState getSessionWindowState() override { return SessionWindowState::standard; }
};

} // namespace kairu
