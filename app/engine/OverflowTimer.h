#pragma once

#include "app/engine/OverflowTimerVariant.h"
#include "platform/time/Scheduler.h"

#include <QString>
#include <optional>

namespace kairu {

class AppNotification;
class OverflowSettingReadable;
class SoundPlayable;

// Reminds the user of a session or break that ran past its length, or of a pause that goes on: twelve
// notifications one interval apart, then a short sound at the same interval until the machine moves on.
class OverflowTimer
{
public:
    using Variant = OverflowTimerVariant;

    // The caller's picture of the running session when arming.
    struct TEMPORARY_APP_NOTIF_PARAMS
    {
        QString taskName;
        QString projectName;
        double secondRemaining = 0;
        double relativeSecondElapsed = 0;
    };

    // How many notifications the service schedules before the sound takes over.
    static constexpr int iterationCount = 12;

    OverflowTimer(const OverflowSettingReadable& settings, AppNotification& appNotification,
                  SoundPlayable& player, Scheduler& scheduler);
    virtual ~OverflowTimer();

    const QString& overflowSound() const { return m_overflowSound; }
    std::optional<Variant> currentOverflowVariant() const { return m_currentOverflowVariant; }
    bool hasInitialTimer() const { return m_initialTimer.isActive(); }
    bool hasRepeatTimer() const { return m_repeatTimer.isActive(); }

    virtual bool overflowDurationEnabled(Variant variant) const;
    virtual qint64 overflowDurationMinute(Variant variant) const;
    virtual double overflowDurationSecond(Variant variant) const;

    virtual void setOverflowTimer(Variant variant, const TEMPORARY_APP_NOTIF_PARAMS& params);
    virtual void clearOverflowTimer();

private:
    const OverflowSettingReadable& m_settings;
    AppNotification& m_appNotification;
    SoundPlayable& m_player;
    Scheduler& m_scheduler;
    QString m_overflowSound;
    Cancellable m_repeatTimer;
    Cancellable m_initialTimer;
    std::optional<Variant> m_currentOverflowVariant;
};

} // namespace kairu
