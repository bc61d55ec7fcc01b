#pragma once

#include <memory>

namespace kairu {

class SoundSystem;
struct ViewBuilders;

// Registers how the deadline pill, the background-audio controls, list and settings page are built; the list
// plays its samples through `sounds`.
void registerNotifyViews(ViewBuilders& builders, std::shared_ptr<SoundSystem> sounds);

} // namespace kairu
