#pragma once

#include "app/notify/types/PresenceSoundLoopable.h"
#include "platform/time/Scheduler.h"

#include <QString>

namespace kairu {

class AppState;
class SoundPlayable;

// Plays a short sound at a fixed interval during a focus, so the user notices the session still runs. Posts
// no notification despite its name. GUI thread only.
class PresenceSoundLoopAndNotification final : public PresenceSoundLoopable
{
public:
    // The shipped sound it plays.
    static inline const QString presenceSound = QStringLiteral("light.wav");

    PresenceSoundLoopAndNotification(AppState& appState, SoundPlayable& soundPlayer, Scheduler& scheduler);

    // (Re)starts the loop: the sound plays every presence duration (whole minutes, read now), at least every
    // second, the first time one interval from now.
    void setPresenceTimer() override;
    void clearPresenceTimer() override;
    bool isLooping() const { return m_presenceNotificationTimer.isActive(); }

private:
    AppState& m_appState;
    SoundPlayable& m_soundPlayer;
    Scheduler& m_scheduler;
    Cancellable m_presenceNotificationTimer;
};

} // namespace kairu
