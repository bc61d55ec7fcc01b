#pragma once

namespace kairu {

// Live activities on the user's phone for the running session; this desktop app shows none.
class LiveActivityManagable
{
public:
    virtual ~LiveActivityManagable() = default;
    virtual bool isAuthorized() const = 0;
    virtual void invalidateLiveActivityAuthorizationStatus() = 0;
};

class NullLiveActivityManager final : public LiveActivityManagable
{
public:
    bool isAuthorized() const override { return false; }
    void invalidateLiveActivityAuthorizationStatus() override {}
};

} // namespace kairu
