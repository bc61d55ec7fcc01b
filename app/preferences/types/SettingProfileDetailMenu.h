#pragma once

namespace kairu {

// The pages of the settings-profile editor.
enum class SettingProfileDetailMenu {
    General,
    Session,
    Notification,
    WebBlocker,
    AppBlocker,
    iOSDistractionBlocker
};

} // namespace kairu
