/*
 * Builds the app state and fills in its stored preferences. The constructor stores the shared
 * services, then puts the default sheet guard in place, loads the preferences and arms the
 * day-change timer, in that order. Loading takes values from three kinds of source: a
 * PreferenceReader over the standard defaults, repositories for the sounds and a few other values,
 * and helpers with their own decoding for reminders, tutorial tips and window rules. The members
 * are assigned directly and not through the setters, so these assignments neither write a value
 * back nor announce it.
 */
#include "app/settings/appstate/AppState.h"

#include "app/automation/types/UserActivityPaginator.h"
#include "app/notify/types/AppNotification.h"
#include "app/notify/types/BackgroundNoiseAudioManager.h"
#include "app/notify/types/BackgroundNoiseRepositories.h"
#include "app/settings/Defaults.h"
#include "app/settings/DefaultsRepositories.h"
#include "app/settings/PrefKey.h"
#include "app/settings/PreferenceReader.h"
#include "app/settings/appstate/TutorialItemsCoding.h"
#include "app/shell/types/DockPresence.h"
#include "app/shell/types/MainActorResettable.h"
#include "app/shell/types/SessionWindowManagable.h"
#include "app/shell/types/WindowManagable.h"

#include <limits>

namespace kairu {

// The clock and scheduler are kept as references, so both must outlive this object; the services
// are shared pointers moved into place. The initializer for m_doublePaneWorking replaces the
// default in the class, so it starts at Scratchpad and not at Main.
AppState::AppState(std::shared_ptr<SettingModelContainer> settingModelContainer,
                   std::shared_ptr<MainActorResettable> undoResettable,
                   std::shared_ptr<UserActivityPaginator> userActivitySetter,
                   std::shared_ptr<WindowManagable> windowManager,
                   std::shared_ptr<SessionWindowManagable> sessionWindowManager,
                   std::shared_ptr<AppNotification> appNotification, const Clock& clock, Scheduler& scheduler,
                   std::shared_ptr<DockPresence> dockPresence, QObject* parent)
    : QObject(parent), m_settingModelContainer(std::move(settingModelContainer)),
      m_undoResettable(std::move(undoResettable)), m_userActivityPaginator(std::move(userActivitySetter)),
      m_windowManager(std::move(windowManager)), m_sessionWindowManager(std::move(sessionWindowManager)),
      m_appNotification(std::move(appNotification)), m_dockPresence(std::move(dockPresence)),
      m_defaults(Defaults::standard()), m_clock(clock), m_scheduler(scheduler),
      m_doublePaneWorking(MainMenuSelector::Scratchpad())
{
    // Runs first so that a guard is in place before anything can ask for navigation.
    resetDismissSheetGuard();
    loadPreferences();
    armDayChangeTimer();
}

AppState::~AppState() = default;

// Runs again through reloadPreferences, so a line here must assign its member afresh and not add
// to the old value. Navigation members such as m_sheet and m_activeMenu are not assigned. A new
// stored preference needs its own line, or it would keep its class default after a restart.
void AppState::loadPreferences()
{
    m_tutorialItem = tutorialItemsFromData(m_defaults->dataForKey(PrefKey::workingViewTutorial));
    loadDailyReminders();

    const PreferenceReader read(m_defaults, m_clock);
    const auto integer = [&](QLatin1StringView key) {
        const qint64 value = read.integerPreference(key);
        // Clamps before narrowing, because the value read is 64 bits wide: 3000000000 becomes
        // 2147483647, where a bare cast would give -1294967296.
        return int(
            std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    // Where a key is spelled out here and not taken from PrefKey, the code that saves the value
    // must use exactly the same text, or the saved value would not be read back.
    m_askTwiceBeforeClosingApp = read.boolPreference(QStringLiteral("askTwiceBeforeClosingApp"));
    m_lastLongBreakDate = read.lastLongBreakDate();
    m_filterRecentNotesByActiveCategory =
        read.boolPreference(QStringLiteral("filterRecentNotesByActiveCategory"));
    m_filterRecentNotesFromBreak = read.boolPreference(QStringLiteral("filterRecentNotesFromBreak"));
    m_showTaskOnMenuBar = read.boolPreference(PrefKey::showTaskOnMenuBar);
    m_showCategoryOnMenuBar = read.boolPreference(PrefKey::showCategoryOnMenuBar);
    m_lastOpenTimestamp = read.lastOpenTimestamp();
    m_showDurationOnMenuBar = read.boolPreference(PrefKey::showDurationOnMenuBar);
    m_showTotalFocusTimeTodayOnMenubar = read.boolPreference(PrefKey::showTotalFocusTimeTodayOnMenubar);
    m_automaticallyFocusOnIntentionFieldWhenChoosingCategory =
        read.boolPreference(QStringLiteral("automaticallyFocusOnIntentionFieldWhenChoosingCategory"));
    m_useCalendarDurationWhenStartingSessionFromCalendar =
        read.boolPreference(QStringLiteral("useCalendarDurationWhenStartingSessionFromCalendar"));
    m_alwaysShowLiveActivities = read.boolPreference(PrefKey::alwaysShowLiveActivities);
    m_showIconOnDock = read.boolPreference(PrefKey::showIconOnDock);
    m_snapTimerMinuteOnDragChange = integer(PrefKey::snapTimerMinuteOnDragChange);
    m_autoStartFocusOnDragEnd = read.boolPreference(PrefKey::autoStartFocusOnDragEnd);
    m_showWindowOnTopWhenTimerEnds = read.boolPreference(PrefKey::showWindowOnTopWhenTimerEnds);
    m_autoBreakMode = read.boolPreference(PrefKey::autoBreakMode);
    m_blockWebsiteOnBreak = read.boolPreference(PrefKey::blockWebsiteOnBreak);
    m_blockAppOnBreak = read.boolPreference(PrefKey::blockAppOnBreak);
    m_defaultCalendarIdentifier = read.defaultCalendarIdentifier();
    m_defaultCalendarDurationMinute = read.defaultCalendarDurationMinute();

    using Sounds = BackgroundNoiseRepositories;
    m_playBackgroundNoiseOnSession = Sounds::playBackgroundNoiseOnSessionRepository()->get();
    // Sounds are stored as text while the members are URLs, so they are converted on loading; the
    // volumes are plain numbers and are taken as they come.
    m_sessionWhiteNoise =
        BackgroundNoiseAudioManager::convertWhiteNoiseToURL(*Sounds::sessionWhiteNoiseRepository());
    m_sessionWhiteNoiseVolume = Sounds::sessionWhiteNoiseVolumeRepository()->get();
    m_sessionEndWhiteNoise =
        BackgroundNoiseAudioManager::convertWhiteNoiseToURL(*Sounds::sessionEndWhiteNoiseRepository());
    m_sessionEndWhiteNoiseVolume = Sounds::sessionEndWhiteNoiseVolumeRepository()->get();
    m_userSelectedDefaultMood = Sounds::userSelectedDefaultMoodRepository()->get();
    // The members say rest where the repositories say break: m_restWhiteNoise and
    // m_breakWhiteNoiseVolume are the sound and the volume of the same pair.
    m_restWhiteNoise =
        BackgroundNoiseAudioManager::convertWhiteNoiseToURL(*Sounds::breakWhiteNoiseRepository());
    m_breakWhiteNoiseVolume = Sounds::breakWhiteNoiseVolumeRepository()->get();
    m_restEndWhiteNoise =
        BackgroundNoiseAudioManager::convertWhiteNoiseToURL(*Sounds::breakEndWhiteNoiseRepository());
    m_breakEndWhiteNoiseVolume = Sounds::breakEndWhiteNoiseVolumeRepository()->get();

    m_syncSessionEventOnUserCalendar = read.boolPreference(PrefKey::syncSessionEventOnUserCalendar);
    m_showUserCalendar = read.boolPreference(PrefKey::showUserCalendar);
    m_tutorialState2 = read.jsonCollection<TutorialState>(PrefKey::tutorialState2);
    m_shownCalendarIdentifiers = read.boolMap(PrefKey::shownCalendarIdentifiers);
    m_completedAllTutorials2 = read.boolPreference(PrefKey::completedAllTutorials2);
    m_showReflectionOnTaskEnd = read.boolPreference(PrefKey::showReflectionOnTaskEnd);
    m_disableAnimation = read.boolPreference(PrefKey::disableAnimation);
    m_showSuggestionVariant = read.variant<ShowSuggestionVariant>(PrefKey::showSuggestionVariant);
    m_whenMacGoesToSleepVariant = read.variant<WhenMacGoesToSleepVariant>(PrefKey::whenMacGoesToSleepVariant);
    // Fills m_windowTrackers itself instead of returning a list, because it also has to remember a
    // damaged value.
    loadWindowTrackers();
    m_enableWindowTracker = read.boolPreference(PrefKey::enableWindowTracker);
    // Loaded only when the main window asks (getShowiOSDownloadPopup).
    m_showiOSDownloadPopup = false;
    m_keepScreenTurnedOn = read.boolPreference(PrefKey::keepScreenTurnedOn);
    m_minimizeWindowWhenSessionStarts =
        DefaultsRepositories::minimizeWindowWhenSessionStartsRepository()->get();
    m_keepWindowFloatingOnRest = read.boolPreference(PrefKey::keepWindowFloatingOnRest);
    m_keepWindowFloating = read.boolPreference(PrefKey::keepWindowFloating);
}

} // namespace kairu
