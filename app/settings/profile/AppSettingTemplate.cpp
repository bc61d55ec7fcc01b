/*
 * Builds three setting presets and applies a chosen one to the running app. Each preset pairs a
 * local part, written through the setters of AppState, with a synced part, sent as a profile
 * update to the event controller. The ADHD and timer-only presets start from the default values
 * and override only what differs, so a change to the base reaches them as well. Constant versions
 * are built once on first use, and the mutable ones start as copies of them.
 */
#include "app/settings/profile/AppSettingTemplate.h"

#include "app/notify/types/BackgroundNoiseAudioManager.h"
#include "app/notify/types/BackgroundNoiseRepositories.h"
#include "app/settings/appstate/AppState.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/shell/types/AppSettingApplicable.h"
#include "app/sync/types/EventControllerRepositable.h"

namespace kairu {

namespace {

// The `default` preset's local part; the sounds are whatever the sound settings start with.
LocalSetting baseLocalSetting()
{
    // Takes the repositories' default values rather than their current ones, so a sound the user
    // has picked does not leak into the preset.
    LocalSetting local;
    local.playBackgroundNoiseOnSession = true;
    local.sessionWhiteNoise = BackgroundNoiseRepositories::sessionWhiteNoiseRepository()->defaultValue();
    local.sessionWhiteNoiseVolume = 0.3f;
    local.sessionEndWhiteNoise =
        BackgroundNoiseRepositories::sessionEndWhiteNoiseRepository()->defaultValue();
    local.sessionEndWhiteNoiseVolume = 0.5f;
    local.breakWhiteNoise = BackgroundNoiseRepositories::breakWhiteNoiseRepository()->defaultValue();
    local.breakWhiteNoiseVolume = 0.5f;
    local.breakEndWhiteNoise = BackgroundNoiseRepositories::breakEndWhiteNoiseRepository()->defaultValue();
    local.breakEndWhiteNoiseVolume = 0.5f;
    local.disableAnimation = false;
    local.showSuggestionVariant = ShowSuggestionVariant::All;
    local.showReflectionOnTaskEnd = true;
    local.autoBreakMode = false;
    local.whenMacGoesToSleepVariant = WhenMacGoesToSleepVariant::DoNothing;
    local.showWindowOnTopWhenTimerEnds = true;
    local.keepWindowFloatingOnRest = false;
    return local;
}

} // namespace

// Built on the first call and then fixed, including the sound names read at that moment.
const AppSettingTemplate& defaultAppSetting()
{
    static const AppSettingTemplate preset{baseLocalSetting(), userDefaultSettingOptional()};
    return preset;
}

// Differs from the base in one field: the window also floats during breaks.
const LocalSetting& adhdLocalSetting()
{
    static const LocalSetting local = [] {
        LocalSetting l = baseLocalSetting();
        l.keepWindowFloatingOnRest = true;
        return l;
    }();
    return local;
}

// Changes two values, a breath count of 3 and session presence turned on; the rest are the synced
// defaults.
const UserSettingOptional& adhdSyncedSetting()
{
    static const UserSettingOptional synced = [] {
        UserSettingOptional s = userDefaultSettingOptional();
        s.totalBreath = 3;
        s.enableSessionPresence = true;
        return s;
    }();
    return synced;
}

const AppSettingTemplate& adhdAppSetting()
{
    static const AppSettingTemplate preset{adhdLocalSetting(), adhdSyncedSetting()};
    return preset;
}

// Turns off session noise, animation, suggestions, the reflection form and raising the window at
// the end, and turns on automatic breaks and finishing the session on sleep. Sounds and volumes
// still come from the base, so applying this preset sets them too.
const LocalSetting& timerOnlyLocalSetting()
{
    static const LocalSetting local = [] {
        LocalSetting l = baseLocalSetting();
        l.playBackgroundNoiseOnSession = false;
        l.disableAnimation = true;
        l.showSuggestionVariant = ShowSuggestionVariant::None;
        l.showReflectionOnTaskEnd = false;
        l.autoBreakMode = true;
        l.whenMacGoesToSleepVariant = WhenMacGoesToSleepVariant::FinishSession;
        l.showWindowOnTopWhenTimerEnds = false;
        return l;
    }();
    return local;
}

// Sets the breath count to 0 and turns off the ending-soon notification and the three overflow
// options; everything else keeps its synced default.
const UserSettingOptional& timerOnlySyncedSetting()
{
    static const UserSettingOptional synced = [] {
        UserSettingOptional s = userDefaultSettingOptional();
        s.totalBreath = 0;
        s.enableEndingSoonNotification = false;
        s.enableSessionEndOverflow = false;
        s.enableSessionPauseOverflow = false;
        s.enableBreakEndOverflow = false;
        return s;
    }();
    return synced;
}

const AppSettingTemplate& timerOnlyAppSetting()
{
    static const AppSettingTemplate preset{timerOnlyLocalSetting(), timerOnlySyncedSetting()};
    return preset;
}

// Returns one mutable object shared by all callers. A change to it lasts for the rest of the
// process but does not reach defaultAppSetting(), from which it was copied on the first call. The
// same holds for the two presets below.
AppSettingTemplate& AppSettingTemplate::default_()
{
    static AppSettingTemplate preset = defaultAppSetting();
    return preset;
}

AppSettingTemplate& AppSettingTemplate::adhd()
{
    static AppSettingTemplate preset = adhdAppSetting();
    return preset;
}

AppSettingTemplate& AppSettingTemplate::timerOnly()
{
    static AppSettingTemplate preset = timerOnlyAppSetting();
    return preset;
}

// Either half is skipped when its target is missing, so a preset can be applied in part. The local
// half goes first.
void setAppSettings(const AppSettingTemplate& appSetting, AppSettingApplicable& app)
{
    if (AppState* appState = app.appState())
        replaceAppStateSetting(appSetting.localSetting, *appState);
    if (EventControllerRepositable* eventController = app.eventControllerRepository())
        replaceSyncedSetting(appSetting.syncedSetting, *eventController);
}

// Overwrites each local setting the preset covers, one setter at a time, so observers can see a
// mix of old and new values until the last call returns.
void replaceAppStateSetting(const LocalSetting& localSetting, AppState& appState)
{
    // Only the app's own sounds can be chosen; a name it does not ship keeps the current sound.
    const auto setSound = [](const QString& fileName, const auto& assign) {
        if (const std::optional<QUrl> url =
                BackgroundNoiseAudioManager::buildWhiteNoiseURLFromFileName(fileName))
            assign(*url);
    };
    appState.setPlayBackgroundNoiseOnSession(localSetting.playBackgroundNoiseOnSession);
    // The volume on the next line is set even when the sound name is not found, so the sound that
    // stays plays at the preset's volume.
    setSound(localSetting.sessionWhiteNoise, [&](const QUrl& url) { appState.setSessionWhiteNoise(url); });
    appState.setSessionWhiteNoiseVolume(localSetting.sessionWhiteNoiseVolume);
    setSound(localSetting.sessionEndWhiteNoise,
             [&](const QUrl& url) { appState.setSessionEndWhiteNoise(url); });
    appState.setSessionEndWhiteNoiseVolume(localSetting.sessionEndWhiteNoiseVolume);
    // The preset's break sounds go to the setters named Rest; the volumes use the Break names.
    setSound(localSetting.breakWhiteNoise, [&](const QUrl& url) { appState.setRestWhiteNoise(url); });
    appState.setBreakWhiteNoiseVolume(localSetting.breakWhiteNoiseVolume);
    setSound(localSetting.breakEndWhiteNoise, [&](const QUrl& url) { appState.setRestEndWhiteNoise(url); });
    appState.setBreakEndWhiteNoiseVolume(localSetting.breakEndWhiteNoiseVolume);
    appState.setDisableAnimation(localSetting.disableAnimation);
    appState.setShowSuggestionVariant(localSetting.showSuggestionVariant);
    appState.setShowReflectionOnTaskEnd(localSetting.showReflectionOnTaskEnd);
    appState.setAutoBreakMode(localSetting.autoBreakMode);
    appState.setWhenMacGoesToSleepVariant(localSetting.whenMacGoesToSleepVariant);
    appState.setShowWindowOnTopWhenTimerEnds(localSetting.showWindowOnTopWhenTimerEnds);
    appState.setKeepWindowFloatingOnRest(localSetting.keepWindowFloatingOnRest);
}

// Replaces the synced settings as a whole instead of merging them. With the ADHD preset, the
// breath count becomes 3 and session presence is on, and options the preset does not mention go to
// their defaults, not to what the user had chosen.
void replaceSyncedSetting(const UserSettingOptional& userSetting,
                          EventControllerRepositable& eventControllerRepository)
{
    const Profile& base = SettingModelContainer::DEFAULT_PROFILE();
    // Works on a copy because the default profile is a shared constant. Fields outside the setting
    // stay those of the default profile, and the unmodified base is passed along as the second
    // argument.
    Profile updated = base;
    updated.setting = userSetting;
    eventControllerRepository.updateProfile(updated, base);
}

} // namespace kairu
