#pragma once

namespace kairu {

class AppState;
class Instrumentable;

// The settings page's background-sound switch flipped to `enabled`: the usage event first, then the setting,
// which the background-sound controller follows by itself.
void setBackgroundSoundFromSettings(AppState& appState, Instrumentable& instr, bool enabled);

} // namespace kairu
