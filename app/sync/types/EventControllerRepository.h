#pragma once

namespace kairu {

struct Profile;

// The event log as the settings presets use it: an edited profile goes out as one profile edit event carrying
// only what changed, is applied to the stored profiles and is sent with the next sync.
class EventControllerRepository
{
public:
    virtual ~EventControllerRepository() = default;

    // Commits the change from `originalProfile` to `newProfile` as a profile edit of this device. Failures
    // are handled inside the event log.
    virtual void updateProfile(const Profile& newProfile, const Profile& originalProfile) = 0;
};

// Commits nothing; for previews and for tests that do not look at events.
class NullEventControllerRepository final : public EventControllerRepository
{
public:
    void updateProfile(const Profile& newProfile, const Profile& originalProfile) override;
};

} // namespace kairu
