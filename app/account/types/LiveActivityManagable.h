#pragma once

#include <QFuture>

namespace kairu {

struct RunningSessionModel;

// Live activities on the user's phone for the running session; this desktop app shows none.
class LiveActivityManagable
{
public:
    virtual ~LiveActivityManagable() = default;
    virtual bool liveActivityAuthorized() const = 0;
    virtual void invalidateLiveActivityAuthorizationStatus() = 0;
    virtual void invalidateLiveActivity(const RunningSessionModel& session) = 0;
    virtual QFuture<void> enableLiveActivityStartToken() = 0;
    virtual QFuture<void> disableLiveActivityStartToken() = 0;
};

// The desktop's live-activity manager: never authorised, and every request does nothing.
class NullLiveActivityManager final : public LiveActivityManagable
{
public:
    bool liveActivityAuthorized() const override { return m_liveActivityAuthorized; }
    void invalidateLiveActivityAuthorizationStatus() override {}
    void invalidateLiveActivity(const RunningSessionModel&) override {}
    QFuture<void> enableLiveActivityStartToken() override { return QtFuture::makeReadyFuture(); }
    QFuture<void> disableLiveActivityStartToken() override { return QtFuture::makeReadyFuture(); }

private:
    bool m_liveActivityAuthorized = false;
};

} // namespace kairu
