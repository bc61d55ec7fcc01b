#pragma once

namespace kairu {

// The repeating presence sound (with its notification) that reminds the user a focus is running. The
// notifications issue gives the real one, `PresenceSoundLoopAndNotification`, built from the app state.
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
