/*
 * Arranges reminders for a session or break that passes its end, or for a pause that lasts.
 * setOverflowTimer clears the previous setup, hands the first run of reminders to the notification
 * service, and schedules a one-shot timer for when that run is over; this then starts a repeating
 * sound. clearOverflowTimer cancels both timers and the notifications.
 */
#include "app/engine/OverflowTimer.h"

#include "app/engine/OverflowSettingReadable.h"
#include "app/notify/types/AppNotification.h"
#include "app/notify/types/SoundPlayable.h"

#include <cmath>

namespace kairu {

namespace {

localNotificationType notificationType(OverflowTimerVariant variant)
{
    switch (variant) {
    case OverflowTimerVariant::session_end:
        return localNotificationType::sessionEnded();
    case OverflowTimerVariant::session_paused:
        return localNotificationType::sessionPaused();
    case OverflowTimerVariant::rest_end:
        return localNotificationType::restEnded();
    }
    return localNotificationType::sessionEnded();
}

std::chrono::milliseconds toMilliseconds(double seconds)
{
    // Rounds to the nearest millisecond instead of cutting off: 1.2346 s becomes 1235 ms.
    return std::chrono::milliseconds(std::llround(seconds * 1000.0));
}

} // namespace

OverflowTimer::OverflowTimer(const OverflowSettingReadable& settings, AppNotification& appNotification,
                             SoundPlayable& player, Scheduler& scheduler)
    : m_settings(settings), m_appNotification(appNotification), m_player(player), m_scheduler(scheduler),
      m_overflowSound(QStringLiteral("confident.wav"))
{
}

OverflowTimer::~OverflowTimer() = default;

bool OverflowTimer::overflowDurationEnabled(Variant variant) const
{
    return m_settings.overflowEnabled(variant);
}

qint64 OverflowTimer::overflowDurationMinute(Variant variant) const
{
    return m_settings.overflowIntervalMinute(variant);
}

double OverflowTimer::overflowDurationSecond(Variant variant) const
{
    return double(overflowDurationMinute(variant)) * 60.0;
}

void OverflowTimer::setOverflowTimer(Variant variant, const TEMPORARY_APP_NOTIF_PARAMS& params)
{
    // Clearing comes before the switch is checked, so a call for a disabled variant still removes
    // the earlier reminders.
    clearOverflowTimer();
    if (!overflowDurationEnabled(variant))
        return;
    const double interval = overflowDurationSecond(variant);

    // The service schedules the twelve reminders itself; its work is queued, never waited for.
    const double endingSoonDurationSecond = double(m_settings.endingSoonDurationMinute()) * 60.0;
    m_appNotification.register_(notificationType(variant), params.taskName, params.projectName,
                                params.secondRemaining, params.relativeSecondElapsed, interval,
                                endingSoonDurationSecond);

    // A pause counts its reminders from now, the others from the planned end.
    double delay = iterationCount * interval;
    // With an iterationCount of 12, a 5-minute interval and 600 s remaining, the delay is 3600 +
    // 600 = 4200 s; for a pause it stays 3600 s.
    if (variant != Variant::session_paused)
        delay += params.secondRemaining;
    // secondRemaining may be negative enough to pull the delay below zero; the negated test also
    // turns NaN into 0.
    if (!(delay > 0))
        delay = 0;

    // Precise: a coarse timer may fire minutes early on a delay of hours, before the last reminder.
    const double repeat = std::max(interval, 1.0);
    m_initialTimer = m_scheduler.after(
        toMilliseconds(delay),
        [this, repeat] {
            // The handle is kept in a member so that clearOverflowTimer can stop the sound. The
            // repeat is at least one second, so a zero interval can't make it fire without pause.
            m_repeatTimer = m_scheduler.every(
                toMilliseconds(repeat), [this] { m_player.playOnce(m_overflowSound); },
                TimerPrecision::Precise);
            m_initialTimer = Cancellable();
        },
        TimerPrecision::Precise);
    // Set only once the timers are in place, so it stays empty when the variant is switched off.
    m_currentOverflowVariant = variant;
}

void OverflowTimer::clearOverflowTimer()
{
    m_currentOverflowVariant = std::nullopt;
    m_initialTimer.cancel();
    m_repeatTimer.cancel();
    // Clears all three kinds whichever variant was set, so the variant forgotten above isn't
    // needed here.
    for (const localNotificationType& type :
         {localNotificationType::sessionEnded(), localNotificationType::sessionPaused(),
          localNotificationType::restEnded()})
        m_appNotification.clear(type);
}

} // namespace kairu
