/*
 * Gives each preference key a compile-time name, so code that reads or writes the defaults domain
 * directly does not repeat string literals. The constants are Latin-1 views over literals: they
 * own nothing, need no start-up initialisation and convert to QString where a key is expected. The
 * text in quotes is what ties a constant to data already stored. Changing it makes the old value
 * unreachable, and readers then fall back to their missing value; renaming only the constant is
 * harmless to the data.
 */
#pragma once

#include <QLatin1StringView>

// The key strings for code that writes a key directly; identical to the texts of UserDefaultPrefKey.
namespace kairu::PrefKey {

inline constexpr QLatin1StringView initialized{"initialized"};
inline constexpr QLatin1StringView onboarded{"onboarded"};
// The trailing 2 belongs to the stored key, here and in the next one; dropping it would address a
// different entry.
inline constexpr QLatin1StringView completedAllTutorials2{"completedAllTutorials2"};
inline constexpr QLatin1StringView tutorialState2{"tutorialState2"};
inline constexpr QLatin1StringView workingViewTutorial{"workingViewTutorial"};
inline constexpr QLatin1StringView firstOpen{"firstOpen"};
// Read as a strict Bool that is true when missing, whereas showTaskOnMenuBar below is false when
// missing.
inline constexpr QLatin1StringView showCategoryOnMenuBar{"showCategoryOnMenuBar"};
inline constexpr QLatin1StringView showTaskOnMenuBar{"showTaskOnMenuBar"};
// Spelled Menubar with a small b, unlike the neighbouring MenuBar keys; key lookup is by exact
// text.
inline constexpr QLatin1StringView showTotalFocusTimeTodayOnMenubar{"showTotalFocusTimeTodayOnMenubar"};
inline constexpr QLatin1StringView dailyStreakTarget{"dailyStreakTarget"};
inline constexpr QLatin1StringView websitesToBlock{"websitesToBlock"};
inline constexpr QLatin1StringView websitesToAllow{"websitesToAllow"};
inline constexpr QLatin1StringView enableWebsiteBlocker{"enableWebsiteBlocker"};
inline constexpr QLatin1StringView blockWebsiteOnBreak{"blockWebsiteOnBreak"};
inline constexpr QLatin1StringView websiteBlockerType{"websiteBlockerType"};
inline constexpr QLatin1StringView appToBlock{"appToBlock"};
inline constexpr QLatin1StringView bundleIdentifiersToBlock{"bundleIdentifiersToBlock"};
inline constexpr QLatin1StringView enableAppBlocker{"enableAppBlocker"};
inline constexpr QLatin1StringView blockAppOnBreak{"blockAppOnBreak"};
inline constexpr QLatin1StringView showReflectionOnTaskEnd{"showReflectionOnTaskEnd"};
inline constexpr QLatin1StringView actorId{"actorId"};
inline constexpr QLatin1StringView lastSyncId{"lastSyncId"};
inline constexpr QLatin1StringView user{"user"};
inline constexpr QLatin1StringView lastVersion{"lastVersion"};
// Holds a number of seconds, not a stored date; PreferenceReader multiplies it by 1000 to get
// milliseconds.
inline constexpr QLatin1StringView lastOpenTimestamp{"lastOpenTimestamp"};
// Holds light, dark or system in lower case; PreferenceReader reads other texts as system.
inline constexpr QLatin1StringView preferredTheme{"preferredTheme"};
// Holds the name of a view despite the word index; Calendar stands in when it is missing.
inline constexpr QLatin1StringView analyticsSelectedIndex{"analyticsSelectedIndex"};
inline constexpr QLatin1StringView analyticsSummaryView{"analyticsSummaryView"};
inline constexpr QLatin1StringView sessionEndVolume{"sessionEndVolume"};
inline constexpr QLatin1StringView breakEndVolume{"breakEndVolume"};
inline constexpr QLatin1StringView dailyReminders{"dailyReminders"};
inline constexpr QLatin1StringView showIconOnDock{"showIconOnDock"};
inline constexpr QLatin1StringView notifyOnSessionOverflow{"notifyOnSessionOverflow"};
inline constexpr QLatin1StringView notifyOnSessionPresence{"notifyOnSessionPresence"};
inline constexpr QLatin1StringView showDurationOnMenuBar{"showDurationOnMenuBar"};
inline constexpr QLatin1StringView snapTimerMinuteOnDragChange{"snapTimerMinuteOnDragChange"};
inline constexpr QLatin1StringView autoStartFocusOnDragEnd{"autoStartFocusOnDragEnd"};
inline constexpr QLatin1StringView keepWindowFloating{"keepWindowFloating"};
inline constexpr QLatin1StringView keepWindowFloatingOnRest{"keepWindowFloatingOnRest"};
inline constexpr QLatin1StringView showWindowOnTopWhenTimerEnds{"showWindowOnTopWhenTimerEnds"};
inline constexpr QLatin1StringView syncMetadata{"syncMetadata"};
inline constexpr QLatin1StringView restorationSessionStatus{"restorationSessionStatus"};
// A strict Bool for PreferenceReader: true unless a real Bool false is stored.
inline constexpr QLatin1StringView alwaysShowLiveActivities{"alwaysShowLiveActivities"};
inline constexpr QLatin1StringView playBackgroundNoiseOnSession{"playBackgroundNoiseOnSession"};
inline constexpr QLatin1StringView restorationSessionId{"restorationSessionId"};
inline constexpr QLatin1StringView apiVersion{"apiVersion"};
inline constexpr QLatin1StringView deviceToken{"deviceToken"};
inline constexpr QLatin1StringView liveActivityUpdateToken{"liveActivityUpdateToken"};
inline constexpr QLatin1StringView liveActivityStartToken{"liveActivityStartToken"};
// Also served by DefaultsRepositories, which falls back to false.
inline constexpr QLatin1StringView autoBreakMode{"autoBreakMode"};
inline constexpr QLatin1StringView showUserCalendar{"showUserCalendar"};
inline constexpr QLatin1StringView syncSessionEventOnUserCalendar{"syncSessionEventOnUserCalendar"};
inline constexpr QLatin1StringView shownCalendarIdentifiers{"shownCalendarIdentifiers"};
inline constexpr QLatin1StringView doublePaneMode{"doublePaneMode"};
inline constexpr QLatin1StringView keepScreenTurnedOn{"keepScreenTurnedOn"};
inline constexpr QLatin1StringView sessionWhiteNoise{"sessionWhiteNoise"};
inline constexpr QLatin1StringView sessionEndWhiteNoise{"sessionEndWhiteNoise"};
// The keys for break sounds say rest, while the keys for their volumes below say break. Both
// spellings are stored texts, so a sound and its volume cannot be found by swapping a suffix.
inline constexpr QLatin1StringView restWhiteNoise{"restWhiteNoise"};
inline constexpr QLatin1StringView restEndWhiteNoise{"restEndWhiteNoise"};
inline constexpr QLatin1StringView sessionWhiteNoiseVolume{"sessionWhiteNoiseVolume"};
inline constexpr QLatin1StringView sessionEndWhiteNoiseVolume{"sessionEndWhiteNoiseVolume"};
inline constexpr QLatin1StringView breakWhiteNoiseVolume{"breakWhiteNoiseVolume"};
inline constexpr QLatin1StringView breakEndWhiteNoiseVolume{"breakEndWhiteNoiseVolume"};
inline constexpr QLatin1StringView disableAnimation{"disableAnimation"};
inline constexpr QLatin1StringView breatheCount{"breatheCount"};
inline constexpr QLatin1StringView defaultCalendarIdentifier{"defaultCalendarIdentifier"};
// In minutes. PreferenceReader accepts 6 and above and turns smaller or missing values into 5.
inline constexpr QLatin1StringView defaultCalendarDurationMinute{"defaultCalendarDurationMinute"};
// This key and the next carry a __KAIRU__ prefix in the stored text that the constant names do not
// show.
inline constexpr QLatin1StringView accessToken{"__KAIRU__accessToken"};
inline constexpr QLatin1StringView refreshToken{"__KAIRU__refreshToken"};
// Holds a case text such as ActiveProject, not a number; the same goes for the next key.
inline constexpr QLatin1StringView showSuggestionVariant{"showSuggestionVariant"};
inline constexpr QLatin1StringView whenMacGoesToSleepVariant{"whenMacGoesToSleepVariant"};
// The on/off switch, read as a strict Bool that is false when missing; the rules themselves are
// under windowTrackers.
inline constexpr QLatin1StringView enableWindowTracker{"enableWindowTracker"};
inline constexpr QLatin1StringView windowTrackers{"windowTrackers"};
// Where stored rules that did not read are set aside before the list is first written again; when that key
// already holds an earlier copy, the next copy goes under "windowTrackers.bak.2", ".3", ...
inline constexpr QLatin1StringView windowTrackersBackup{"windowTrackers.bak"};
// DefaultsRepositories exposes this key as minimizeWindowWhenSessionStarts.
inline constexpr QLatin1StringView minimizeWindowAfterSessionStarts{"minimizeWindowAfterSessionStarts"};
// This key and the two frame keys after it back WindowPlacementRepositories. The main window's
// frame has no constant here; its key is written out where its repository is made.
inline constexpr QLatin1StringView sessionWindowState{"sessionWindowState"};
inline constexpr QLatin1StringView standardWindowFrame{"standardWindowFrame"};
inline constexpr QLatin1StringView minimizedFloatingWindowFrame{"minimizedFloatingWindowFrame"};
inline constexpr QLatin1StringView userSelectedDefaultMood{"userSelectedDefaultMood"};
inline constexpr QLatin1StringView featureFlag{"featureFlag"};
inline constexpr QLatin1StringView lastCheckedUpdateAppVersion{"lastCheckedUpdateAppVersion"};
inline constexpr QLatin1StringView lastCheckedUpdateTime{"lastCheckedUpdateTime"};
// The small i in iOS is part of the stored key.
inline constexpr QLatin1StringView showiOSDownloadPopup{"showiOSDownloadPopup"};

} // namespace kairu::PrefKey
