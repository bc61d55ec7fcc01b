#pragma once

namespace kairu {

struct ViewBuilders;

// Registers how the settings screen and its keyboard-shortcut, developer and profile-editor pages are built.
void registerSettingsViews(ViewBuilders& builders);

} // namespace kairu
