#include "app/settings/appstate/AppState.h"

#include "app/account/types/ShowiOSDownloadPopupRepository.h"
#include "app/notify/types/BackgroundNoiseAudioManager.h"
#include "app/notify/types/BackgroundNoiseRepositories.h"
#include "app/settings/DefaultsRepositories.h"
#include "app/settings/PrefKey.h"
#include "app/settings/appstate/TutorialItemsCoding.h"
#include "platform/codable/Json.h"
#include "platform/defaults/UserDefaults.h"

#include <QLoggingCategory>

namespace kairu {

Q_LOGGING_CATEGORY(lcAppState, "kairu.appstate")

// Every stored preference is written on each assignment, after observers have heard of it, with no
// comparison against the previous value.

template <typename T> void AppState::storeJson(QLatin1StringView key, const T& value)
{
    // A value that does not encode leaves what is stored as it was.
    if (auto data = encoder().encode(value))
        m_defaults->setData(key, *data);
}

bool AppState::savedOrLogged(const SaveResult& saved)
{
    if (!saved)
        qCWarning(lcAppState).noquote() << saved.error().localizedDescription();
    return saved.has_value();
}

void AppState::storeSoundThrough(Repository<QString>& repository, QUrl AppState::*member,
                                 void (AppState::*changed)(const QUrl&))
{
    if (savedOrLogged(repository.save((this->*member).fileName())))
        return;
    this->*member = BackgroundNoiseAudioManager::convertWhiteNoiseToURL(repository);
    Q_EMIT(this->*changed)(this->*member);
}

void AppState::setTutorialItem(const TutorialItems& value)
{
    m_tutorialItem = value;
    Q_EMIT tutorialItemChanged(m_tutorialItem);
    const QByteArray data = tutorialItemsToData(m_tutorialItem);
    if (!data.isEmpty())
        m_defaults->setData(PrefKey::workingViewTutorial, data);
}

void AppState::setShowIconOnDock(bool value)
{
    m_showIconOnDock = value;
    Q_EMIT showIconOnDockChanged(m_showIconOnDock);
    handleToggleIcon(false);
    m_defaults->setBool(PrefKey::showIconOnDock, m_showIconOnDock);
}

void AppState::setKeepScreenTurnedOn(bool value)
{
    m_keepScreenTurnedOn = value;
    Q_EMIT keepScreenTurnedOnChanged(m_keepScreenTurnedOn);
    m_defaults->setBool(PrefKey::keepScreenTurnedOn, m_keepScreenTurnedOn);
    handleKeepScreenTurnedOn();
}

void AppState::setKeepWindowFloatingOnRest(bool value)
{
    m_keepWindowFloatingOnRest = value;
    Q_EMIT keepWindowFloatingOnRestChanged(m_keepWindowFloatingOnRest);
    handleToggleFloatingWindow();
    m_defaults->setBool(PrefKey::keepWindowFloatingOnRest, m_keepWindowFloatingOnRest);
}

void AppState::setKeepWindowFloating(bool value)
{
    m_keepWindowFloating = value;
    Q_EMIT keepWindowFloatingChanged(m_keepWindowFloating);
    handleToggleFloatingWindow();
    m_defaults->setBool(PrefKey::keepWindowFloating, m_keepWindowFloating);
}

void AppState::toggleBackgroundNoise()
{
    setPlayBackgroundNoiseOnSession(!m_playBackgroundNoiseOnSession);
}

void AppState::getShowiOSDownloadPopup()
{
    setShowiOSDownloadPopup(showiOSDownloadPopupRepository()->get());
}

void AppState::setAskTwiceBeforeClosingApp(bool value)
{
    m_askTwiceBeforeClosingApp = value;
    Q_EMIT askTwiceBeforeClosingAppChanged(m_askTwiceBeforeClosingApp);
    m_defaults->setBool(QStringLiteral("askTwiceBeforeClosingApp"), m_askTwiceBeforeClosingApp);
}

void AppState::setLastLongBreakDate(QDateTime value)
{
    m_lastLongBreakDate = value;
    Q_EMIT lastLongBreakDateChanged(m_lastLongBreakDate);
    m_defaults->setDate(QStringLiteral("lastLongBreakDate"), m_lastLongBreakDate);
}

void AppState::setFilterRecentNotesByActiveCategory(bool value)
{
    m_filterRecentNotesByActiveCategory = value;
    Q_EMIT filterRecentNotesByActiveCategoryChanged(m_filterRecentNotesByActiveCategory);
    m_defaults->setBool(QStringLiteral("filterRecentNotesByActiveCategory"),
                        m_filterRecentNotesByActiveCategory);
}

void AppState::setFilterRecentNotesFromBreak(bool value)
{
    m_filterRecentNotesFromBreak = value;
    Q_EMIT filterRecentNotesFromBreakChanged(m_filterRecentNotesFromBreak);
    m_defaults->setBool(QStringLiteral("filterRecentNotesFromBreak"), m_filterRecentNotesFromBreak);
}

void AppState::setShowTaskOnMenuBar(bool value)
{
    m_showTaskOnMenuBar = value;
    Q_EMIT showTaskOnMenuBarChanged(m_showTaskOnMenuBar);
    m_defaults->setBool(PrefKey::showTaskOnMenuBar, m_showTaskOnMenuBar);
}

void AppState::setShowCategoryOnMenuBar(bool value)
{
    m_showCategoryOnMenuBar = value;
    Q_EMIT showCategoryOnMenuBarChanged(m_showCategoryOnMenuBar);
    m_defaults->setBool(PrefKey::showCategoryOnMenuBar, m_showCategoryOnMenuBar);
}

void AppState::setLastOpenTimestamp(QDateTime value)
{
    m_lastOpenTimestamp = value;
    Q_EMIT lastOpenTimestampChanged(m_lastOpenTimestamp);
    m_defaults->setDouble(PrefKey::lastOpenTimestamp,
                          double(m_lastOpenTimestamp.toMSecsSinceEpoch()) / 1000.0);
}

void AppState::setShowDurationOnMenuBar(bool value)
{
    m_showDurationOnMenuBar = value;
    Q_EMIT showDurationOnMenuBarChanged(m_showDurationOnMenuBar);
    m_defaults->setBool(PrefKey::showDurationOnMenuBar, m_showDurationOnMenuBar);
}

void AppState::setShowTotalFocusTimeTodayOnMenubar(bool value)
{
    m_showTotalFocusTimeTodayOnMenubar = value;
    Q_EMIT showTotalFocusTimeTodayOnMenubarChanged(m_showTotalFocusTimeTodayOnMenubar);
    m_defaults->setBool(PrefKey::showTotalFocusTimeTodayOnMenubar, m_showTotalFocusTimeTodayOnMenubar);
}

void AppState::setAutomaticallyFocusOnIntentionFieldWhenChoosingCategory(bool value)
{
    m_automaticallyFocusOnIntentionFieldWhenChoosingCategory = value;
    Q_EMIT automaticallyFocusOnIntentionFieldWhenChoosingCategoryChanged(
        m_automaticallyFocusOnIntentionFieldWhenChoosingCategory);
    m_defaults->setBool(QStringLiteral("automaticallyFocusOnIntentionFieldWhenChoosingCategory"),
                        m_automaticallyFocusOnIntentionFieldWhenChoosingCategory);
}

void AppState::setUseCalendarDurationWhenStartingSessionFromCalendar(bool value)
{
    m_useCalendarDurationWhenStartingSessionFromCalendar = value;
    Q_EMIT useCalendarDurationWhenStartingSessionFromCalendarChanged(
        m_useCalendarDurationWhenStartingSessionFromCalendar);
    m_defaults->setBool(QStringLiteral("useCalendarDurationWhenStartingSessionFromCalendar"),
                        m_useCalendarDurationWhenStartingSessionFromCalendar);
}

void AppState::setAlwaysShowLiveActivities(bool value)
{
    m_alwaysShowLiveActivities = value;
    Q_EMIT alwaysShowLiveActivitiesChanged(m_alwaysShowLiveActivities);
    m_defaults->setBool(PrefKey::alwaysShowLiveActivities, m_alwaysShowLiveActivities);
}

void AppState::setSnapTimerMinuteOnDragChange(int value)
{
    m_snapTimerMinuteOnDragChange = value;
    Q_EMIT snapTimerMinuteOnDragChangeChanged(m_snapTimerMinuteOnDragChange);
    m_defaults->setInteger(PrefKey::snapTimerMinuteOnDragChange, m_snapTimerMinuteOnDragChange);
}

void AppState::setAutoStartFocusOnDragEnd(bool value)
{
    m_autoStartFocusOnDragEnd = value;
    Q_EMIT autoStartFocusOnDragEndChanged(m_autoStartFocusOnDragEnd);
    m_defaults->setBool(PrefKey::autoStartFocusOnDragEnd, m_autoStartFocusOnDragEnd);
}

void AppState::setShowWindowOnTopWhenTimerEnds(bool value)
{
    m_showWindowOnTopWhenTimerEnds = value;
    Q_EMIT showWindowOnTopWhenTimerEndsChanged(m_showWindowOnTopWhenTimerEnds);
    m_defaults->setBool(PrefKey::showWindowOnTopWhenTimerEnds, m_showWindowOnTopWhenTimerEnds);
}

void AppState::setAutoBreakMode(bool value)
{
    m_autoBreakMode = value;
    Q_EMIT autoBreakModeChanged(m_autoBreakMode);
    m_defaults->setBool(PrefKey::autoBreakMode, m_autoBreakMode);
}

void AppState::setBlockWebsiteOnBreak(bool value)
{
    m_blockWebsiteOnBreak = value;
    Q_EMIT blockWebsiteOnBreakChanged(m_blockWebsiteOnBreak);
    m_defaults->setBool(PrefKey::blockWebsiteOnBreak, m_blockWebsiteOnBreak);
}

void AppState::setBlockAppOnBreak(bool value)
{
    m_blockAppOnBreak = value;
    Q_EMIT blockAppOnBreakChanged(m_blockAppOnBreak);
    m_defaults->setBool(PrefKey::blockAppOnBreak, m_blockAppOnBreak);
}

void AppState::setDefaultCalendarIdentifier(const std::optional<QString>& value)
{
    m_defaultCalendarIdentifier = value;
    Q_EMIT defaultCalendarIdentifierChanged(m_defaultCalendarIdentifier);
    if (m_defaultCalendarIdentifier)
        m_defaults->setString(PrefKey::defaultCalendarIdentifier, *m_defaultCalendarIdentifier);
    else
        m_defaults->removeObject(PrefKey::defaultCalendarIdentifier);
}

void AppState::setDefaultCalendarDurationMinute(int value)
{
    m_defaultCalendarDurationMinute = value;
    Q_EMIT defaultCalendarDurationMinuteChanged(m_defaultCalendarDurationMinute);
    m_defaults->setInteger(PrefKey::defaultCalendarDurationMinute, m_defaultCalendarDurationMinute);
}

void AppState::setPlayBackgroundNoiseOnSession(bool value)
{
    m_playBackgroundNoiseOnSession = value;
    Q_EMIT playBackgroundNoiseOnSessionChanged(m_playBackgroundNoiseOnSession);
    storeThrough(*BackgroundNoiseRepositories::playBackgroundNoiseOnSessionRepository(),
                 &AppState::m_playBackgroundNoiseOnSession, &AppState::playBackgroundNoiseOnSessionChanged);
}

void AppState::setSessionWhiteNoise(const QUrl& value)
{
    m_sessionWhiteNoise = value;
    Q_EMIT sessionWhiteNoiseChanged(m_sessionWhiteNoise);
    storeSoundThrough(*BackgroundNoiseRepositories::sessionWhiteNoiseRepository(),
                      &AppState::m_sessionWhiteNoise, &AppState::sessionWhiteNoiseChanged);
}

void AppState::setSessionWhiteNoiseVolume(float value)
{
    m_sessionWhiteNoiseVolume = value;
    Q_EMIT sessionWhiteNoiseVolumeChanged(m_sessionWhiteNoiseVolume);
    storeThrough(*BackgroundNoiseRepositories::sessionWhiteNoiseVolumeRepository(),
                 &AppState::m_sessionWhiteNoiseVolume, &AppState::sessionWhiteNoiseVolumeChanged);
}

void AppState::setSessionEndWhiteNoise(const QUrl& value)
{
    m_sessionEndWhiteNoise = value;
    Q_EMIT sessionEndWhiteNoiseChanged(m_sessionEndWhiteNoise);
    storeSoundThrough(*BackgroundNoiseRepositories::sessionEndWhiteNoiseRepository(),
                      &AppState::m_sessionEndWhiteNoise, &AppState::sessionEndWhiteNoiseChanged);
}

void AppState::setSessionEndWhiteNoiseVolume(float value)
{
    m_sessionEndWhiteNoiseVolume = value;
    Q_EMIT sessionEndWhiteNoiseVolumeChanged(m_sessionEndWhiteNoiseVolume);
    storeThrough(*BackgroundNoiseRepositories::sessionEndWhiteNoiseVolumeRepository(),
                 &AppState::m_sessionEndWhiteNoiseVolume, &AppState::sessionEndWhiteNoiseVolumeChanged);
}

void AppState::setUserSelectedDefaultMood(const kairu::SessionTaskType& value)
{
    m_userSelectedDefaultMood = value;
    Q_EMIT userSelectedDefaultMoodChanged(m_userSelectedDefaultMood);
    storeThrough(*BackgroundNoiseRepositories::userSelectedDefaultMoodRepository(),
                 &AppState::m_userSelectedDefaultMood, &AppState::userSelectedDefaultMoodChanged);
}

void AppState::setRestWhiteNoise(const QUrl& value)
{
    m_restWhiteNoise = value;
    Q_EMIT restWhiteNoiseChanged(m_restWhiteNoise);
    storeSoundThrough(*BackgroundNoiseRepositories::breakWhiteNoiseRepository(), &AppState::m_restWhiteNoise,
                      &AppState::restWhiteNoiseChanged);
}

void AppState::setBreakWhiteNoiseVolume(float value)
{
    m_breakWhiteNoiseVolume = value;
    Q_EMIT breakWhiteNoiseVolumeChanged(m_breakWhiteNoiseVolume);
    storeThrough(*BackgroundNoiseRepositories::breakWhiteNoiseVolumeRepository(),
                 &AppState::m_breakWhiteNoiseVolume, &AppState::breakWhiteNoiseVolumeChanged);
}

void AppState::setRestEndWhiteNoise(const QUrl& value)
{
    m_restEndWhiteNoise = value;
    Q_EMIT restEndWhiteNoiseChanged(m_restEndWhiteNoise);
    storeSoundThrough(*BackgroundNoiseRepositories::breakEndWhiteNoiseRepository(),
                      &AppState::m_restEndWhiteNoise, &AppState::restEndWhiteNoiseChanged);
}

void AppState::setBreakEndWhiteNoiseVolume(float value)
{
    m_breakEndWhiteNoiseVolume = value;
    Q_EMIT breakEndWhiteNoiseVolumeChanged(m_breakEndWhiteNoiseVolume);
    storeThrough(*BackgroundNoiseRepositories::breakEndWhiteNoiseVolumeRepository(),
                 &AppState::m_breakEndWhiteNoiseVolume, &AppState::breakEndWhiteNoiseVolumeChanged);
}

void AppState::setSyncSessionEventOnUserCalendar(bool value)
{
    m_syncSessionEventOnUserCalendar = value;
    Q_EMIT syncSessionEventOnUserCalendarChanged(m_syncSessionEventOnUserCalendar);
    m_defaults->setBool(PrefKey::syncSessionEventOnUserCalendar, m_syncSessionEventOnUserCalendar);
}

void AppState::setShowUserCalendar(bool value)
{
    m_showUserCalendar = value;
    Q_EMIT showUserCalendarChanged(m_showUserCalendar);
    m_defaults->setBool(PrefKey::showUserCalendar, m_showUserCalendar);
}

void AppState::setTutorialState2(const kairu::TutorialState& value)
{
    m_tutorialState2 = value;
    Q_EMIT tutorialState2Changed(m_tutorialState2);
    storeJson(PrefKey::tutorialState2, m_tutorialState2);
}

void AppState::setShownCalendarIdentifiers(const kairu::TutorialState& value)
{
    m_shownCalendarIdentifiers = value;
    Q_EMIT shownCalendarIdentifiersChanged(m_shownCalendarIdentifiers);
    storeJson(PrefKey::shownCalendarIdentifiers, m_shownCalendarIdentifiers);
}

void AppState::setCompletedAllTutorials2(bool value)
{
    m_completedAllTutorials2 = value;
    Q_EMIT completedAllTutorials2Changed(m_completedAllTutorials2);
    m_defaults->setBool(PrefKey::completedAllTutorials2, m_completedAllTutorials2);
}

void AppState::setShowReflectionOnTaskEnd(bool value)
{
    m_showReflectionOnTaskEnd = value;
    Q_EMIT showReflectionOnTaskEndChanged(m_showReflectionOnTaskEnd);
    m_defaults->setBool(PrefKey::showReflectionOnTaskEnd, m_showReflectionOnTaskEnd);
}

void AppState::setDisableAnimation(bool value)
{
    m_disableAnimation = value;
    Q_EMIT disableAnimationChanged(m_disableAnimation);
    m_defaults->setBool(PrefKey::disableAnimation, m_disableAnimation);
}

void AppState::setShowSuggestionVariant(const kairu::ShowSuggestionVariant& value)
{
    m_showSuggestionVariant = value;
    Q_EMIT showSuggestionVariantChanged(m_showSuggestionVariant);
    m_defaults->setString(PrefKey::showSuggestionVariant, toString(m_showSuggestionVariant));
}

void AppState::setWhenMacGoesToSleepVariant(const kairu::WhenMacGoesToSleepVariant& value)
{
    m_whenMacGoesToSleepVariant = value;
    Q_EMIT whenMacGoesToSleepVariantChanged(m_whenMacGoesToSleepVariant);
    m_defaults->setString(PrefKey::whenMacGoesToSleepVariant, toString(m_whenMacGoesToSleepVariant));
}

void AppState::setWindowTrackers(const QList<kairu::WindowTrackerCombination>& value)
{
    m_windowTrackers = value;
    Q_EMIT windowTrackersChanged(m_windowTrackers);
    storeJson(PrefKey::windowTrackers, m_windowTrackers);
}

void AppState::setEnableWindowTracker(bool value)
{
    m_enableWindowTracker = value;
    Q_EMIT enableWindowTrackerChanged(m_enableWindowTracker);
    m_defaults->setBool(PrefKey::enableWindowTracker, m_enableWindowTracker);
}

void AppState::setShowiOSDownloadPopup(bool value)
{
    m_showiOSDownloadPopup = value;
    Q_EMIT showiOSDownloadPopupChanged(m_showiOSDownloadPopup);
    storeThrough(*showiOSDownloadPopupRepository(), &AppState::m_showiOSDownloadPopup,
                 &AppState::showiOSDownloadPopupChanged);
}

void AppState::setMinimizeWindowWhenSessionStarts(bool value)
{
    m_minimizeWindowWhenSessionStarts = value;
    Q_EMIT minimizeWindowWhenSessionStartsChanged(m_minimizeWindowWhenSessionStarts);
    storeThrough(*DefaultsRepositories::minimizeWindowWhenSessionStartsRepository(),
                 &AppState::m_minimizeWindowWhenSessionStarts,
                 &AppState::minimizeWindowWhenSessionStartsChanged);
}

} // namespace kairu
