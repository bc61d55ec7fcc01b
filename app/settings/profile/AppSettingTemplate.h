#pragma once

#include "app/settings/LocalSetting.h"
#include "app/settings/types/UserSettingOptional.h"

namespace kairu {

class AppSettingApplicable;
class AppState;
class EventControllerRepositable;

// A settings preset: every device-local setting, and overrides of the synced settings.
struct AppSettingTemplate
{
    LocalSetting localSetting{};
    UserSettingOptional syncedSetting{};

    static constexpr auto jsonFields()
    {
        return std::tuple{field("localSetting", &AppSettingTemplate::localSetting),
                          field("syncedSetting", &AppSettingTemplate::syncedSetting)};
    }
    friend bool operator==(const AppSettingTemplate&, const AppSettingTemplate&) = default;

    // The three presets, made on first use; each can be replaced by assigning to it.
    static AppSettingTemplate& default_();
    static AppSettingTemplate& adhd();
    static AppSettingTemplate& timerOnly();
};

const AppSettingTemplate& defaultAppSetting();
const LocalSetting& adhdLocalSetting();
const UserSettingOptional& adhdSyncedSetting();
const AppSettingTemplate& adhdAppSetting();
const LocalSetting& timerOnlyLocalSetting();
const UserSettingOptional& timerOnlySyncedSetting();
const AppSettingTemplate& timerOnlyAppSetting();

// Applies a preset: first its local part to the app state, then its synced part to the default profile.
// Both steps run on the GUI thread, one after the other.
void setAppSettings(const AppSettingTemplate& appSetting, AppSettingApplicable& app);

// Overwrites the app state's local preferences with the preset's, each through its own setter so that its
// side effects run. A sound the app does not ship leaves that sound preference as it was; its volume is still
// set.
void replaceAppStateSetting(const LocalSetting& localSetting, AppState& appState);

// Records a preset's synced part as one edit of the default profile, taken against the built-in default
// profile: only the fields in which the preset departs from the built-in values change, every other field of
// the user's default profile keeps its value.
void replaceSyncedSetting(const UserSettingOptional& userSetting,
                          EventControllerRepositable& eventControllerRepository);

} // namespace kairu
