#pragma once

namespace kairu {

// Refreshes the parameters that the app's automation shortcuts offer (the category names among them). The
// app's is `KairuAppShortcutsProvider`; the null one serves tools and tests without automation.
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
