/*
 * Fills the settings store with first-run values and guards this with the flag under
 * "initialized". Start-up goes through `maybeInitializeDefaultPreferences()`, which calls the
 * reset only while the flag isn't true and then sets it. The reset can also run alone; it leaves
 * the flag false, so the next start-up counts as a first launch unless the flag has been set
 * since.
 */
#include "app/settings/DefaultPreferences.h"

#include "app/notify/types/DailyReminderRepository.h"
#include "app/settings/PrefKey.h"

namespace kairu {

// Overwrites the keys named here whatever they hold; a key not named keeps its value. If the
// reminders can't be encoded, their old value stays too.
void DefaultPreferences::resetUserPreferences(UserDefaults& d, const Clock& clock,
                                              const QString& currentVersion)
{
    // Read once, so that both times stored below name the same moment.
    const QDateTime now = clock.now();
    d.setBool(PrefKey::initialized, false);
    d.setDate(PrefKey::firstOpen, now);
    d.setInteger(PrefKey::dailyStreakTarget, 8);
    d.setBool(PrefKey::showReflectionOnTaskEnd, true);
    d.setBool(PrefKey::showTaskOnMenuBar, true);
    d.setBool(PrefKey::showTotalFocusTimeTodayOnMenubar, true);
    d.setBool(PrefKey::showDurationOnMenuBar, true);
    d.setBool(PrefKey::enableWebsiteBlocker, false);
    d.setString(PrefKey::actorId, QString());
    d.setString(PrefKey::lastSyncId, QString());
    d.removeObject(PrefKey::user);
    d.setString(PrefKey::preferredTheme, QStringLiteral("system"));
    d.setInteger(PrefKey::analyticsSelectedIndex, 0);
    d.setDouble(PrefKey::sessionEndVolume, 0.5);
    d.setDouble(PrefKey::breakEndVolume, 0.5);
    d.setDouble(PrefKey::sessionWhiteNoiseVolume, 0.1);
    d.setDouble(PrefKey::breakWhiteNoiseVolume, 0.3);
    d.setString(PrefKey::lastVersion, currentVersion);
    d.setInteger(PrefKey::snapTimerMinuteOnDragChange, 5);
    d.setBool(PrefKey::autoStartFocusOnDragEnd, false);
    d.setBool(PrefKey::keepWindowFloating, false);
    d.setBool(PrefKey::keepWindowFloatingOnRest, true);
    // Seconds with a fraction, kept as a number and not as a date: 1500 ms is stored as 1.5.
    d.setDouble(PrefKey::lastOpenTimestamp, double(now.toMSecsSinceEpoch()) / 1000.0);
    d.setBool(PrefKey::showIconOnDock, true);
    d.setString(PrefKey::websiteBlockerType, QStringLiteral("DenyList"));
    d.setBool(PrefKey::showWindowOnTopWhenTimerEnds, true);
    d.setBool(PrefKey::playBackgroundNoiseOnSession, true);
    // Same form as the reminders' repository writes; a failed encoding is ignored, as the save's would be.
    if (auto reminders = encoder().encode(DailyReminderRepository::defaultReminders(clock)))
        d.setData(PrefKey::dailyReminders, *reminders);
    // Tokens are kept out of settings: any left by an older build are removed instead of blanked.
    d.removeObject(PrefKey::accessToken);
    d.removeObject(PrefKey::refreshToken);
    d.setInteger(PrefKey::apiVersion, 1);
    d.setBool(PrefKey::doublePaneMode, true);
    d.setBool(PrefKey::syncSessionEventOnUserCalendar, false);
    d.setBool(PrefKey::showUserCalendar, false);
    d.setInteger(PrefKey::breatheCount, 1);
    d.setBool(PrefKey::disableAnimation, false);
    d.setInteger(PrefKey::defaultCalendarDurationMinute, 30);
    d.setBool(PrefKey::enableWindowTracker, false);
    d.setString(PrefKey::windowTrackers, QString());
}

void DefaultPreferences::maybeInitializeDefaultPreferences(UserDefaults& defaults, const Clock& clock,
                                                           const QString& currentVersion,
                                                           const std::function<void()>& firstLaunch)
{
    if (!defaults.boolForKey(PrefKey::initialized)) {
        // Calling an empty function would throw. The call comes before the reset, so it still sees
        // the earlier settings, and what it stores under a key of the reset is overwritten.
        if (firstLaunch)
            firstLaunch();
        resetUserPreferences(defaults, clock, currentVersion);
    }
    // Set after the reset, which writes false itself; done earlier, the flag would be lost and
    // each start-up would reset the settings again.
    defaults.setBool(PrefKey::initialized, true);
}

} // namespace kairu
