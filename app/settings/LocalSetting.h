/*
 * A plain value holding the device-only settings, with its starting values, its JSON mapping and
 * its equality. A default-constructed object is a complete set of settings, and jsonFields() pairs
 * each member with its JSON name so that the generic JSON code can read and write it. A new
 * setting needs both a member and an entry in that list; without the entry it would be compared
 * but never stored.
 */
#pragma once

#include "app/settings/ShowSuggestionVariant.h"
#include "app/settings/WhenMacGoesToSleepVariant.h"
#include "platform/codable/Json.h"

namespace kairu {

// The settings that stay on this device and are never synced: sounds, animations and a few behaviours.
// Every field is written and every field is required when reading.
struct LocalSetting
{
    bool playBackgroundNoiseOnSession = true;
    // Sounds are named by file name with the extension included.
    QString sessionWhiteNoise = QStringLiteral("Clock Ticking.wav");
    float sessionWhiteNoiseVolume = 0.3f;
    QString sessionEndWhiteNoise = QStringLiteral("Kitchen Timer.wav");
    float sessionEndWhiteNoiseVolume = 0.5f;
    // The JSON name says break, while the separate preference key for this sound in PrefKey says
    // restWhiteNoise; the two texts are not interchangeable.
    QString breakWhiteNoise = QStringLiteral("Ocean Waves.mp3");
    float breakWhiteNoiseVolume = 0.5f;
    QString breakEndWhiteNoise = QStringLiteral("Gong.mp3");
    float breakEndWhiteNoiseVolume = 0.5f;
    bool disableAnimation = false;
    ShowSuggestionVariant showSuggestionVariant = ShowSuggestionVariant::All;
    bool showReflectionOnTaskEnd = true;
    bool autoBreakMode = false;
    WhenMacGoesToSleepVariant whenMacGoesToSleepVariant = WhenMacGoesToSleepVariant::DoNothing;
    bool showWindowOnTopWhenTimerEnds = true;
    bool keepWindowFloatingOnRest = false;

    // Static, because it yields names and member pointers rather than values; the JSON code
    // applies them to whichever object it handles.
    static constexpr auto jsonFields()
    {
        using S = LocalSetting;
        // The quoted names are the stored format. Since reading requires every field, renaming or
        // adding one makes JSON written earlier fail to read as a LocalSetting.
        return std::tuple{field("playBackgroundNoiseOnSession", &S::playBackgroundNoiseOnSession),
                          field("sessionWhiteNoise", &S::sessionWhiteNoise),
                          field("sessionWhiteNoiseVolume", &S::sessionWhiteNoiseVolume),
                          field("sessionEndWhiteNoise", &S::sessionEndWhiteNoise),
                          field("sessionEndWhiteNoiseVolume", &S::sessionEndWhiteNoiseVolume),
                          field("breakWhiteNoise", &S::breakWhiteNoise),
                          field("breakWhiteNoiseVolume", &S::breakWhiteNoiseVolume),
                          field("breakEndWhiteNoise", &S::breakEndWhiteNoise),
                          field("breakEndWhiteNoiseVolume", &S::breakEndWhiteNoiseVolume),
                          field("disableAnimation", &S::disableAnimation),
                          field("showSuggestionVariant", &S::showSuggestionVariant),
                          field("showReflectionOnTaskEnd", &S::showReflectionOnTaskEnd),
                          field("autoBreakMode", &S::autoBreakMode),
                          field("whenMacGoesToSleepVariant", &S::whenMacGoesToSleepVariant),
                          field("showWindowOnTopWhenTimerEnds", &S::showWindowOnTopWhenTimerEnds),
                          field("keepWindowFloatingOnRest", &S::keepWindowFloatingOnRest)};
    }

    // Compares all members, the volumes exactly: 0.3f and 0.31f count as different settings.
    friend bool operator==(const LocalSetting&, const LocalSetting&) = default;
};

} // namespace kairu
