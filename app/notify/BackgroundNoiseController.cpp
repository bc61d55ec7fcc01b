/*
 * Maps session states to sound slots and drives one player for each slot. A state change enters
 * through handlePlayBackgroundSound, which either silences everything or works out the slot and
 * whether to fade, then stops the other players and starts that one. Changed settings come back
 * through the same method: the switch by way of the session machine, a new file directly. The
 * players own the sound; this class keeps no record of what is playing.
 */
#include "app/notify/BackgroundNoiseController.h"

#include "app/engine/machine/SessionMachineService.h"
#include "app/notify/AppStateBackgroundNoiseProvider.h"
#include "app/notify/BackgroundNoisePlayer.h"
#include "app/settings/appstate/AppState.h"
#include "platform/sound/SoundSystem.h"

#include <algorithm>

namespace kairu {

namespace {

using S = SessionState;

// The state whose sound a slot is; a new file for the slot plays at once only there.
SessionState stateOf(BackgroundNoise slot)
{
    switch (slot) {
    case BackgroundNoise::session:
        return S::session;
    case BackgroundNoise::session_end:
        return S::session_end;
    case BackgroundNoise::rest:
        return S::rest;
    case BackgroundNoise::rest_end:
        break;
    }
    return S::rest_end;
}

} // namespace

const std::array<std::pair<SessionState, SessionState>, 6>& BackgroundNoiseController::fadeInPairs()
{
    // Each pair reads previous state, then new state, and direction matters. A change that is not
    // listed, such as session to rest, starts at the slot's level at once, except into breathe.
    static const std::array<std::pair<SessionState, SessionState>, 6> pairs{{{S::idle, S::rest_end},
                                                                             {S::rest, S::rest_end},
                                                                             {S::rest_end, S::rest},
                                                                             {S::session, S::session_end},
                                                                             {S::session_end, S::session},
                                                                             {S::breathe, S::session}}};
    return pairs;
}

BackgroundNoiseController::BackgroundNoiseController(AppState& appState, SessionMachineService& store,
                                                     SoundSystem& soundSystem, QObject* parent)
    : QObject(parent), m_appState(appState), m_store(store)
{
    for (BackgroundNoise slot : enumAllCases<BackgroundNoise>()) {
        auto provider = std::make_shared<AppStateBackgroundNoiseProvider>(slot, appState);
        // The slot's numeric value is its index, here and in player(), so the enum must keep the
        // values 0 to 3 to fit the array.
        m_players[size_t(slot)] = std::make_unique<BackgroundNoisePlayer>(
            std::move(provider), soundSystem.makeLoopPlayer(toString(slot)));
    }
}

// Defined here because the header only declares BackgroundNoisePlayer, and destroying the owning
// pointers needs the complete type.
BackgroundNoiseController::~BackgroundNoiseController() = default;

BackgroundNoisePlayer& BackgroundNoiseController::player(BackgroundNoise slot) const
{
    return *m_players[size_t(slot)];
}

// Meant to be called once: a second call would connect every handler again and run each reaction
// twice.
void BackgroundNoiseController::setup()
{
    connect(
        &m_appState, &AppState::playBackgroundNoiseOnSessionChanged, this,
        [this] {
            // The machine republishes its state as this device's change, which starts or silences the sound.
            if (m_store.state() != S::idle)
                m_store.transition(m_store.state(), std::nullopt);
        },
        Qt::QueuedConnection);
    for (BackgroundNoise slot : enumAllCases<BackgroundNoise>()) {
        connect(
            &m_appState, AppStateBackgroundNoiseProvider::properties(slot).urlChanged, this,
            [this, slot](const QUrl& url) {
                // The file is replaced in any state, so a slot that is not sounding now has the
                // new one ready for its next turn.
                player(slot).replaceSound(url);
                const SessionState state = stateOf(slot);
                // The state is read when the queued call runs, not when the setting changed.
                // Passing it as both previous and new matches no fade pair, so the new file starts
                // at the slot's level at once.
                if (m_store.state() == state)
                    handlePlayBackgroundSound(state, state, true);
            },
            Qt::QueuedConnection);
    }
}

void BackgroundNoiseController::handlePlayBackgroundSound(SessionState prevState, SessionState newState,
                                                          bool isActor)
{
    // Any one of these is enough for silence, and it stops all players, so a sound left from the
    // previous state ends too.
    if (newState == S::idle || !isActor || !m_appState.playBackgroundNoiseOnSession()) {
        stopAllAudio();
        return;
    }
    const auto& pairs = fadeInPairs();
    // breathe always counts as fading, whatever came before it, so any sound it has starts at
    // zero. It is left out of the rise below, and the later step from breathe to session brings
    // the level up.
    const bool fade = newState == S::breathe ||
                      std::find(pairs.begin(), pairs.end(), std::pair{prevState, newState}) != pairs.end();
    const std::optional<BackgroundNoise> slot = toBackgroundNoise(newState);
    playAudioAndStopAll(slot, fade);
    // Comes after the start at zero, because the fade raises the level of a sound that is already
    // running.
    if (fade && slot && newState != S::breathe)
        player(*slot).increaseVolumeSlowly();
}

void BackgroundNoiseController::playAudioAndStopAll(std::optional<BackgroundNoise> slot, bool fade)
{
    for (BackgroundNoise other : enumAllCases<BackgroundNoise>()) {
        // With no slot given, every comparison is unequal and all players stop.
        if (other != slot)
            player(other).stop();
    }
    // 1.0 is a ceiling rather than full loudness: a slot stored at 0.4 starts at 0.4.
    if (slot)
        player(*slot).play(fade ? 0.0f : 1.0f);
}

void BackgroundNoiseController::stopAllAudio()
{
    for (const auto& each : m_players)
        each->stop();
}

} // namespace kairu
