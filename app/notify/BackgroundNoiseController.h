#pragma once

#include "app/engine/SessionState.h"
#include "app/notify/types/BackgroundNoise.h"

#include <QObject>
#include <array>
#include <memory>
#include <optional>

namespace kairu {

class AppState;
class BackgroundNoisePlayer;
class SessionMachineService;
class SoundSystem;

// Decides which background sound plays: one player per slot; on each state change of the session machine it
// starts the new state's sound (at once or fading in), stops every other one, and it follows the sound
// settings (the on/off switch, another file for a slot). GUI thread only; lives as long as the app.
class BackgroundNoiseController final : public QObject
{
    Q_OBJECT

public:
    // The six (previous, new) state pairs whose sound fades in.
    static const std::array<std::pair<SessionState, SessionState>, 6>& fadeInPairs();

    // Makes the four players, one per slot in slot order, each over its slot's preferences; nothing plays and
    // nothing is followed until `setup()`.
    BackgroundNoiseController(AppState& appState, SessionMachineService& store, SoundSystem& soundSystem,
                              QObject* parent = nullptr);
    ~BackgroundNoiseController() override;

    // Follows the settings: the switch restarts the current state's sound or silences it; another file for a
    // slot replaces its player's sound and, in that slot's state, plays it at once. Each reacts to later
    // changes only, delivered on the GUI thread's queue.
    void setup();

    // Applies one state change. `isActor` is false when the change came from another device: this one then
    // stays silent.
    void handlePlayBackgroundSound(SessionState prevState, SessionState newState, bool isActor);

    BackgroundNoisePlayer& player(BackgroundNoise slot) const;

private:
    void playAudioAndStopAll(std::optional<BackgroundNoise> slot, bool fade);
    void stopAllAudio();

    AppState& m_appState;
    SessionMachineService& m_store;
    // tickControllerMap: the players of session, session_end, rest and rest_end, in that order.
    std::array<std::unique_ptr<BackgroundNoisePlayer>, 4> m_players;
};

} // namespace kairu
