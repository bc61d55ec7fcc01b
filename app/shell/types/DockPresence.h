#pragma once

namespace kairu {

// Whether the app shows itself in the desktop's dock: on Linux the taskbar entry of its windows and its tray
// presence. A desktop without such a dock has no presence to change.
class DockPresence
{
public:
    enum class ActivationPolicy {
        regular,  // an icon of its own and its own menu bar
        accessory // no icon; reachable from the tray only
    };

    virtual ~DockPresence() = default;
    // Whether the desktop runs a dock at all.
    virtual bool isDockRunning() const = 0;
    virtual void activateDock() = 0;
    virtual void setActivationPolicy(ActivationPolicy policy) = 0;
};

class NullDockPresence final : public DockPresence
{
public:
    bool isDockRunning() const override { return false; }
    void activateDock() override {}
    void setActivationPolicy(ActivationPolicy) override {}
};

} // namespace kairu
