#pragma once

namespace kairu {

// Refreshes the parameters that the app's automation shortcuts offer (the category names among them). The
// automation issue gives the real one.
class AppShortcutsUpdatable
{
public:
    virtual ~AppShortcutsUpdatable() = default;
    virtual void updateAppShortcutParameters() = 0;
};

class NullAppShortcutsUpdater final : public AppShortcutsUpdatable
{
public:
    void updateAppShortcutParameters() override {}
};

} // namespace kairu
