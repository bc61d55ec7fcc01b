/*
 * Keeps one repeating task on the scheduler that plays the presence sound; a changed duration
 * takes effect when the loop is next set.
 */
#include "app/notify/PresenceSoundLoopAndNotification.h"

#include "app/notify/types/SoundPlayable.h"
#include "app/settings/appstate/AppState.h"

#include <algorithm>
#include <chrono>

namespace kairu {

PresenceSoundLoopAndNotification::PresenceSoundLoopAndNotification(AppState& appState,
                                                                   SoundPlayable& soundPlayer,
                                                                   Scheduler& scheduler)
    : m_appState(appState), m_soundPlayer(soundPlayer), m_scheduler(scheduler)
{
}

void PresenceSoundLoopAndNotification::setPresenceTimer()
{
    clearPresenceTimer();
    // A duration of zero or less would give the scheduler no usable interval, so it becomes one
    // second; 5 stays five minutes.
    const auto interval = std::max<Scheduler::Duration>(std::chrono::minutes(m_appState.presenceDuration()),
                                                        std::chrono::seconds(1));
    m_presenceNotificationTimer =
        m_scheduler.every(interval, [this] { m_soundPlayer.playOnce(presenceSound); });
}

void PresenceSoundLoopAndNotification::clearPresenceTimer()
{
    m_presenceNotificationTimer.cancel();
}

} // namespace kairu
