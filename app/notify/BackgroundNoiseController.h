#pragma once

namespace kairu {

class AppState;
class SessionMachineObservable;
enum class SessionState;

// Plays the looping sound of each timer state. The players, fades and sound choices come with the sounds
// issue; until then a state change plays nothing.
class BackgroundNoiseController
{
public:
    BackgroundNoiseController(AppState& appState, SessionMachineObservable& store)
        : m_appState(appState), m_store(store)
    {
    }

    // Starts the controller's own subscriptions.
    void setup() {}
    // One change of the timer state; `isActor` when this device made it.
    void handlePlayBackgroundSound(SessionState prevState, SessionState newState, bool isActor);

private:
    [[maybe_unused]] AppState& m_appState;
    [[maybe_unused]] SessionMachineObservable& m_store;
};

} // namespace kairu
