#pragma once

namespace kairu {

// The repeating presence sound (with its notification) that reminds the user a focus is running. The app's
// is `PresenceSoundLoopAndNotification`, built from the app state; the engine sees only this.
class PresenceSoundLoopable
{
public:
    virtual ~PresenceSoundLoopable() = default;
    virtual void setPresenceTimer() = 0;
    virtual void clearPresenceTimer() = 0;
};

class NullPresenceSoundLoop final : public PresenceSoundLoopable
{
public:
    void setPresenceTimer() override {}
    void clearPresenceTimer() override {}
};

} // namespace kairu
