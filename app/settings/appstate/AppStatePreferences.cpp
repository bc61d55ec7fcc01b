/*
 * Applies changes to the user's preferences and keeps the fields in memory in step with what is
 * stored. A setter here assigns its field, emits the changed signal, and then hands the field to
 * one of the store helpers, which write to the user defaults or to a repository. When a write to
 * the defaults is refused, the field is loaded again from storage and the signal goes out a second
 * time, so observers end up with the value that will survive a restart. The window tracker list
 * takes a longer path: loading keeps the raw bytes of a partly unreadable list, and the next
 * assignment must copy them to a backup key before it may overwrite them.
 */
#include "app/settings/appstate/AppState.h"

#include "app/account/types/ShowiOSDownloadPopupRepository.h"
#include "app/notify/types/BackgroundNoiseAudioManager.h"
#include "app/notify/types/BackgroundNoiseRepositories.h"
#include "app/settings/DefaultsRepositories.h"
#include "app/settings/PrefKey.h"
#include "app/settings/PreferenceReader.h"
#include "app/settings/appstate/TutorialItemsCoding.h"
#include "platform/codable/Json.h"
#include "platform/defaults/UserDefaults.h"

#include <QLoggingCategory>
#include <algorithm>
#include <limits>

namespace kairu {

// Messages from these helpers can be switched on or off under this category name. They are
// streamed with noquote, since Qt would otherwise put quotation marks around keys and error texts.
Q_LOGGING_CATEGORY(lcAppState, "kairu.appstate")

// Every stored preference is written on each assignment, after observers have heard of it, with no
// comparison against the previous value.

template <typename T, typename Signal, typename Stored>
void AppState::keepOrPutBack(bool accepted, T AppState::*member, Signal changed, Stored stored)
{
    // The write has already been attempted when this runs, because callers pass its result as the
    // argument. On success nothing more happens, and the signal sent by the setter stays the only
    // one.
    if (accepted)
        return;
    // The settings have logged why they refused it.
    this->*member = stored(PreferenceReader(m_defaults, m_clock));
    // Observers were already told the refused value, so they need this second signal to drop it.
    // For example, with false stored and a refused change to true, they hear true and then false.
    Q_EMIT(this->*changed)(this->*member);
}

// Writes the field as it is now, not the value the setter was called with. If a directly connected
// observer assigns the setting again during the signal, both the inner and the outer call store
// that later value. Key, field and signal must belong to the same setting: the bool settings share
// their types, so a mixed-up trio still compiles.
void AppState::storeBool(const QString& key, bool AppState::*member, void (AppState::*changed)(bool))
{
    keepOrPutBack(m_defaults->setBool(key, this->*member), member, changed,
                  [&key](const PreferenceReader& read) { return read.boolPreference(key); });
}

// Encodes the field as JSON and stores the bytes under the key. A failed encoding and a refused
// write end the same way: the field is decoded again from what is stored, with T taken from the
// member pointer so that the type read matches the type written.
template <typename T, typename Signal>
void AppState::storeJson(const QString& key, T AppState::*member, Signal changed)
{
    // A value that does not encode leaves what is stored as it was.
    const auto data = encoder().encode(this->*member);
    // Only the encoding failure is logged here. The check on data in the call below stops before
    // setData, so an error result is never dereferenced.
    if (!data)
        qCWarning(lcAppState).noquote() << key << "not saved:" << data.error().localizedDescription();
    keepOrPutBack(data && m_defaults->setData(key, *data), member, changed,
                  [&key](const PreferenceReader& read) { return read.jsonCollection<T>(key); });
}

// Turns a repository's save result into a plain yes or no and logs the error text on failure, so
// the caller only has to decide whether to put the old value back.
bool AppState::savedOrLogged(const SaveResult& saved)
{
    if (!saved)
        qCWarning(lcAppState).noquote() << saved.error().localizedDescription();
    return saved.has_value();
}

// Saves a sound by its file name alone and drops the folder: a URL ending in /sounds/rain.mp3 is
// saved as rain.mp3. The repository therefore holds a string while the field holds a URL, and
// after a failed save the field has to be rebuilt by the converter from the name still in the
// repository. Two sounds with the same file name in different folders are saved alike.
void AppState::storeSoundThrough(Repository<QString>& repository, QUrl AppState::*member,
                                 void (AppState::*changed)(const QUrl&))
{
    if (savedOrLogged(repository.save((this->*member).fileName())))
        return;
    this->*member = BackgroundNoiseAudioManager::convertWhiteNoiseToURL(repository);
    Q_EMIT(this->*changed)(this->*member);
}

// Uses its own byte format through tutorialItemsToData instead of storeJson. The reading side must
// stay the counterpart of that function, or the field could not be restored after a refused write.
void AppState::setTutorialItem(const TutorialItems& value)
{
    m_tutorialItem = value;
    Q_EMIT tutorialItemChanged(m_tutorialItem);
    const QByteArray data = tutorialItemsToData(m_tutorialItem);
    // An empty array counts as a failed encoding: the write is skipped and the stored items stay
    // as they were.
    keepOrPutBack(!data.isEmpty() && m_defaults->setData(PrefKey::workingViewTutorial, data),
                  &AppState::m_tutorialItem, &AppState::tutorialItemChanged, [this](const PreferenceReader&) {
                      // The bytes are fetched straight from the defaults, as their decoding is
                      // done by tutorialItemsFromData and not by the reader; this is why the
                      // lambda captures this.
                      return tutorialItemsFromData(m_defaults->dataForKey(PrefKey::workingViewTutorial));
                  });
}

void AppState::setShowIconOnDock(bool value)
{
    m_showIconOnDock = value;
    Q_EMIT showIconOnDockChanged(m_showIconOnDock);
    // Runs while the field already holds the new value but before it is stored.
    handleToggleIcon(false);
    storeBool(PrefKey::showIconOnDock, &AppState::m_showIconOnDock, &AppState::showIconOnDockChanged);
}

void AppState::setKeepScreenTurnedOn(bool value)
{
    m_keepScreenTurnedOn = value;
    Q_EMIT keepScreenTurnedOnChanged(m_keepScreenTurnedOn);
    storeBool(PrefKey::keepScreenTurnedOn, &AppState::m_keepScreenTurnedOn,
              &AppState::keepScreenTurnedOnChanged);
    // Called after storing, so if the write was refused the field is already back to the stored
    // value at this point.
    handleKeepScreenTurnedOn();
}

// This setting and setKeepWindowFloating run the same handler. It is passed no value, so the field
// has to be assigned before the call for the handler to be able to find the new state.
void AppState::setKeepWindowFloatingOnRest(bool value)
{
    m_keepWindowFloatingOnRest = value;
    Q_EMIT keepWindowFloatingOnRestChanged(m_keepWindowFloatingOnRest);
    handleToggleFloatingWindow();
    storeBool(PrefKey::keepWindowFloatingOnRest, &AppState::m_keepWindowFloatingOnRest,
              &AppState::keepWindowFloatingOnRestChanged);
}

void AppState::setKeepWindowFloating(bool value)
{
    m_keepWindowFloating = value;
    Q_EMIT keepWindowFloatingChanged(m_keepWindowFloating);
    handleToggleFloatingWindow();
    storeBool(PrefKey::keepWindowFloating, &AppState::m_keepWindowFloating,
              &AppState::keepWindowFloatingChanged);
}

// Goes through the setter and does not flip the field directly, so that a toggle is announced and
// saved like any other change.
void AppState::toggleBackgroundNoise()
{
    setPlayBackgroundNoiseOnSession(!m_playBackgroundNoiseOnSession);
}

// Returns nothing despite its name: it reads the repository and passes the value to the setter.
// Each call therefore emits the signal and saves the value again, even if it equals the current
// one.
void AppState::getShowiOSDownloadPopup()
{
    setShowiOSDownloadPopup(showiOSDownloadPopupRepository()->get());
}

void AppState::setAskTwiceBeforeClosingApp(bool value)
{
    m_askTwiceBeforeClosingApp = value;
    Q_EMIT askTwiceBeforeClosingAppChanged(m_askTwiceBeforeClosingApp);
    // The key is spelled out here, so this text is part of the stored format. With a different
    // spelling, values saved earlier would no longer be found under it.
    storeBool(QStringLiteral("askTwiceBeforeClosingApp"), &AppState::m_askTwiceBeforeClosingApp,
              &AppState::askTwiceBeforeClosingAppChanged);
}

void AppState::setLastLongBreakDate(QDateTime value)
{
    m_lastLongBreakDate = value;
    Q_EMIT lastLongBreakDateChanged(m_lastLongBreakDate);
    // Stored as a date, while setLastOpenTimestamp stores a number; the two keys cannot be read
    // with each other's accessor.
    keepOrPutBack(m_defaults->setDate(QStringLiteral("lastLongBreakDate"), m_lastLongBreakDate),
                  &AppState::m_lastLongBreakDate, &AppState::lastLongBreakDateChanged,
                  [](const PreferenceReader& read) { return read.lastLongBreakDate(); });
}

void AppState::setFilterRecentNotesByActiveCategory(bool value)
{
    m_filterRecentNotesByActiveCategory = value;
    Q_EMIT filterRecentNotesByActiveCategoryChanged(m_filterRecentNotesByActiveCategory);
    storeBool(QStringLiteral("filterRecentNotesByActiveCategory"),
              &AppState::m_filterRecentNotesByActiveCategory,
              &AppState::filterRecentNotesByActiveCategoryChanged);
}

void AppState::setFilterRecentNotesFromBreak(bool value)
{
    m_filterRecentNotesFromBreak = value;
    Q_EMIT filterRecentNotesFromBreakChanged(m_filterRecentNotesFromBreak);
    storeBool(QStringLiteral("filterRecentNotesFromBreak"), &AppState::m_filterRecentNotesFromBreak,
              &AppState::filterRecentNotesFromBreakChanged);
}

void AppState::setShowTaskOnMenuBar(bool value)
{
    m_showTaskOnMenuBar = value;
    Q_EMIT showTaskOnMenuBarChanged(m_showTaskOnMenuBar);
    storeBool(PrefKey::showTaskOnMenuBar, &AppState::m_showTaskOnMenuBar,
              &AppState::showTaskOnMenuBarChanged);
}

void AppState::setShowCategoryOnMenuBar(bool value)
{
    m_showCategoryOnMenuBar = value;
    Q_EMIT showCategoryOnMenuBarChanged(m_showCategoryOnMenuBar);
    storeBool(PrefKey::showCategoryOnMenuBar, &AppState::m_showCategoryOnMenuBar,
              &AppState::showCategoryOnMenuBarChanged);
}

void AppState::setLastOpenTimestamp(QDateTime value)
{
    m_lastOpenTimestamp = value;
    Q_EMIT lastOpenTimestampChanged(m_lastOpenTimestamp);
    // Stored as seconds since the epoch with the milliseconds as the fraction: 1500 ms becomes
    // 1.5. Dividing by 1000.0 in floating point keeps that fraction, which an integer division
    // would cut off.
    keepOrPutBack(m_defaults->setDouble(PrefKey::lastOpenTimestamp,
                                        double(m_lastOpenTimestamp.toMSecsSinceEpoch()) / 1000.0),
                  &AppState::m_lastOpenTimestamp, &AppState::lastOpenTimestampChanged,
                  [](const PreferenceReader& read) { return read.lastOpenTimestamp(); });
}

void AppState::setShowDurationOnMenuBar(bool value)
{
    m_showDurationOnMenuBar = value;
    Q_EMIT showDurationOnMenuBarChanged(m_showDurationOnMenuBar);
    storeBool(PrefKey::showDurationOnMenuBar, &AppState::m_showDurationOnMenuBar,
              &AppState::showDurationOnMenuBarChanged);
}

void AppState::setShowTotalFocusTimeTodayOnMenubar(bool value)
{
    m_showTotalFocusTimeTodayOnMenubar = value;
    Q_EMIT showTotalFocusTimeTodayOnMenubarChanged(m_showTotalFocusTimeTodayOnMenubar);
    storeBool(PrefKey::showTotalFocusTimeTodayOnMenubar, &AppState::m_showTotalFocusTimeTodayOnMenubar,
              &AppState::showTotalFocusTimeTodayOnMenubarChanged);
}

void AppState::setAutomaticallyFocusOnIntentionFieldWhenChoosingCategory(bool value)
{
    m_automaticallyFocusOnIntentionFieldWhenChoosingCategory = value;
    Q_EMIT automaticallyFocusOnIntentionFieldWhenChoosingCategoryChanged(
        m_automaticallyFocusOnIntentionFieldWhenChoosingCategory);
    storeBool(QStringLiteral("automaticallyFocusOnIntentionFieldWhenChoosingCategory"),
              &AppState::m_automaticallyFocusOnIntentionFieldWhenChoosingCategory,
              &AppState::automaticallyFocusOnIntentionFieldWhenChoosingCategoryChanged);
}

void AppState::setUseCalendarDurationWhenStartingSessionFromCalendar(bool value)
{
    m_useCalendarDurationWhenStartingSessionFromCalendar = value;
    Q_EMIT useCalendarDurationWhenStartingSessionFromCalendarChanged(
        m_useCalendarDurationWhenStartingSessionFromCalendar);
    storeBool(QStringLiteral("useCalendarDurationWhenStartingSessionFromCalendar"),
              &AppState::m_useCalendarDurationWhenStartingSessionFromCalendar,
              &AppState::useCalendarDurationWhenStartingSessionFromCalendarChanged);
}

void AppState::setAlwaysShowLiveActivities(bool value)
{
    m_alwaysShowLiveActivities = value;
    Q_EMIT alwaysShowLiveActivitiesChanged(m_alwaysShowLiveActivities);
    storeBool(PrefKey::alwaysShowLiveActivities, &AppState::m_alwaysShowLiveActivities,
              &AppState::alwaysShowLiveActivitiesChanged);
}

void AppState::setSnapTimerMinuteOnDragChange(int value)
{
    m_snapTimerMinuteOnDragChange = value;
    Q_EMIT snapTimerMinuteOnDragChangeChanged(m_snapTimerMinuteOnDragChange);
    keepOrPutBack(
        m_defaults->setInteger(PrefKey::snapTimerMinuteOnDragChange, m_snapTimerMinuteOnDragChange),
        &AppState::m_snapTimerMinuteOnDragChange, &AppState::snapTimerMinuteOnDragChangeChanged,
        [](const PreferenceReader& read) {
            // The stored integer is 64 bits wide and could lie outside the range of int. Clamping
            // before the cast turns 3000000000 into 2147483647 instead of letting it wrap to a
            // negative number.
            return int(std::clamp<qint64>(read.integerPreference(PrefKey::snapTimerMinuteOnDragChange),
                                          std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        });
}

void AppState::setAutoStartFocusOnDragEnd(bool value)
{
    m_autoStartFocusOnDragEnd = value;
    Q_EMIT autoStartFocusOnDragEndChanged(m_autoStartFocusOnDragEnd);
    storeBool(PrefKey::autoStartFocusOnDragEnd, &AppState::m_autoStartFocusOnDragEnd,
              &AppState::autoStartFocusOnDragEndChanged);
}

void AppState::setShowWindowOnTopWhenTimerEnds(bool value)
{
    m_showWindowOnTopWhenTimerEnds = value;
    Q_EMIT showWindowOnTopWhenTimerEndsChanged(m_showWindowOnTopWhenTimerEnds);
    storeBool(PrefKey::showWindowOnTopWhenTimerEnds, &AppState::m_showWindowOnTopWhenTimerEnds,
              &AppState::showWindowOnTopWhenTimerEndsChanged);
}

void AppState::setAutoBreakMode(bool value)
{
    m_autoBreakMode = value;
    Q_EMIT autoBreakModeChanged(m_autoBreakMode);
    storeBool(PrefKey::autoBreakMode, &AppState::m_autoBreakMode, &AppState::autoBreakModeChanged);
}

void AppState::setBlockWebsiteOnBreak(bool value)
{
    m_blockWebsiteOnBreak = value;
    Q_EMIT blockWebsiteOnBreakChanged(m_blockWebsiteOnBreak);
    storeBool(PrefKey::blockWebsiteOnBreak, &AppState::m_blockWebsiteOnBreak,
              &AppState::blockWebsiteOnBreakChanged);
}

void AppState::setBlockAppOnBreak(bool value)
{
    m_blockAppOnBreak = value;
    Q_EMIT blockAppOnBreakChanged(m_blockAppOnBreak);
    storeBool(PrefKey::blockAppOnBreak, &AppState::m_blockAppOnBreak, &AppState::blockAppOnBreakChanged);
}

void AppState::setDefaultCalendarIdentifier(const std::optional<QString>& value)
{
    m_defaultCalendarIdentifier = value;
    Q_EMIT defaultCalendarIdentifierChanged(m_defaultCalendarIdentifier);
    // No value means that the key is removed, not that an empty text is written; an optional
    // holding an empty string still goes through setString. The result of the removal is treated
    // like that of a write, so a refused removal brings the stored identifier back.
    keepOrPutBack(m_defaultCalendarIdentifier ? m_defaults->setString(PrefKey::defaultCalendarIdentifier,
                                                                      *m_defaultCalendarIdentifier)
                                              : m_defaults->removeObject(PrefKey::defaultCalendarIdentifier),
                  &AppState::m_defaultCalendarIdentifier, &AppState::defaultCalendarIdentifierChanged,
                  [](const PreferenceReader& read) { return read.defaultCalendarIdentifier(); });
}

void AppState::setDefaultCalendarDurationMinute(int value)
{
    m_defaultCalendarDurationMinute = value;
    Q_EMIT defaultCalendarDurationMinuteChanged(m_defaultCalendarDurationMinute);
    keepOrPutBack(
        m_defaults->setInteger(PrefKey::defaultCalendarDurationMinute, m_defaultCalendarDurationMinute),
        &AppState::m_defaultCalendarDurationMinute, &AppState::defaultCalendarDurationMinuteChanged,
        [](const PreferenceReader& read) { return read.defaultCalendarDurationMinute(); });
}

void AppState::setPlayBackgroundNoiseOnSession(bool value)
{
    m_playBackgroundNoiseOnSession = value;
    Q_EMIT playBackgroundNoiseOnSessionChanged(m_playBackgroundNoiseOnSession);
    // This setting lives in a repository, so storeThrough takes the place of a key in the
    // defaults. The accessor's result is dereferenced at once and therefore must not be null; the
    // same holds for the other repository settings below.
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

// The volume is saved as given. Neither this setter nor the other volume setters check a range, so
// callers have to pass a usable number.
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

// The default mood is kept with the background noise repositories, and the whole SessionTaskType
// is handed to storeThrough without a conversion here.
void AppState::setUserSelectedDefaultMood(const kairu::SessionTaskType& value)
{
    m_userSelectedDefaultMood = value;
    Q_EMIT userSelectedDefaultMoodChanged(m_userSelectedDefaultMood);
    storeThrough(*BackgroundNoiseRepositories::userSelectedDefaultMoodRepository(),
                 &AppState::m_userSelectedDefaultMood, &AppState::userSelectedDefaultMoodChanged);
}

// The field and signal say rest where the repository says break; both mean this one setting. The
// matching volume setter uses break for all three.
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
    storeBool(PrefKey::syncSessionEventOnUserCalendar, &AppState::m_syncSessionEventOnUserCalendar,
              &AppState::syncSessionEventOnUserCalendarChanged);
}

void AppState::setShowUserCalendar(bool value)
{
    m_showUserCalendar = value;
    Q_EMIT showUserCalendarChanged(m_showUserCalendar);
    storeBool(PrefKey::showUserCalendar, &AppState::m_showUserCalendar, &AppState::showUserCalendarChanged);
}

void AppState::setTutorialState2(const kairu::TutorialState& value)
{
    m_tutorialState2 = value;
    Q_EMIT tutorialState2Changed(m_tutorialState2);
    storeJson(PrefKey::tutorialState2, &AppState::m_tutorialState2, &AppState::tutorialState2Changed);
}

// Has the same value type as setTutorialState2, so the compiler would not notice if the keys or
// fields of the two were swapped.
void AppState::setShownCalendarIdentifiers(const kairu::TutorialState& value)
{
    m_shownCalendarIdentifiers = value;
    Q_EMIT shownCalendarIdentifiersChanged(m_shownCalendarIdentifiers);
    storeJson(PrefKey::shownCalendarIdentifiers, &AppState::m_shownCalendarIdentifiers,
              &AppState::shownCalendarIdentifiersChanged);
}

void AppState::setCompletedAllTutorials2(bool value)
{
    m_completedAllTutorials2 = value;
    Q_EMIT completedAllTutorials2Changed(m_completedAllTutorials2);
    storeBool(PrefKey::completedAllTutorials2, &AppState::m_completedAllTutorials2,
              &AppState::completedAllTutorials2Changed);
}

void AppState::setShowReflectionOnTaskEnd(bool value)
{
    m_showReflectionOnTaskEnd = value;
    Q_EMIT showReflectionOnTaskEndChanged(m_showReflectionOnTaskEnd);
    storeBool(PrefKey::showReflectionOnTaskEnd, &AppState::m_showReflectionOnTaskEnd,
              &AppState::showReflectionOnTaskEndChanged);
}

void AppState::setDisableAnimation(bool value)
{
    m_disableAnimation = value;
    Q_EMIT disableAnimationChanged(m_disableAnimation);
    storeBool(PrefKey::disableAnimation, &AppState::m_disableAnimation, &AppState::disableAnimationChanged);
}

void AppState::setShowSuggestionVariant(const kairu::ShowSuggestionVariant& value)
{
    m_showSuggestionVariant = value;
    Q_EMIT showSuggestionVariantChanged(m_showSuggestionVariant);
    // The text from toString is what gets stored, and the reader has to turn the same text back
    // into a variant. Changing such a text would leave values already stored under the old one
    // unrecognised.
    keepOrPutBack(m_defaults->setString(PrefKey::showSuggestionVariant, toString(m_showSuggestionVariant)),
                  &AppState::m_showSuggestionVariant, &AppState::showSuggestionVariantChanged,
                  [](const PreferenceReader& read) {
                      return read.variant<ShowSuggestionVariant>(PrefKey::showSuggestionVariant);
                  });
}

// Follows the same scheme as setShowSuggestionVariant: the variant is stored as text, and its type
// is named explicitly when it is read back.
void AppState::setWhenMacGoesToSleepVariant(const kairu::WhenMacGoesToSleepVariant& value)
{
    m_whenMacGoesToSleepVariant = value;
    Q_EMIT whenMacGoesToSleepVariantChanged(m_whenMacGoesToSleepVariant);
    keepOrPutBack(
        m_defaults->setString(PrefKey::whenMacGoesToSleepVariant, toString(m_whenMacGoesToSleepVariant)),
        &AppState::m_whenMacGoesToSleepVariant, &AppState::whenMacGoesToSleepVariantChanged,
        [](const PreferenceReader& read) {
            return read.variant<WhenMacGoesToSleepVariant>(PrefKey::whenMacGoesToSleepVariant);
        });
}

// Fills the list from storage and remembers whether anything in it could not be read. No signal is
// emitted here, unlike in setWindowTrackers.
void AppState::loadWindowTrackers()
{
    // Cleared first, so that bytes left from an earlier load cannot be backed up later on behalf
    // of a list that reads well.
    m_unreadableWindowTrackers.reset();
    // Fetched as a variant so that its type can be checked: toByteArray would also turn a stored
    // string into bytes, which would then be taken for a damaged list.
    const QVariant stored = m_defaults->object(PrefKey::windowTrackers);
    // A reset stores a value that is no data at all: the empty list, nothing damaged.
    if (stored.typeId() != QMetaType::QByteArray || stored.toByteArray().isEmpty()) {
        m_windowTrackers.clear();
        return;
    }
    bool damaged = false;
    m_windowTrackers = readableWindowTrackers(stored.toByteArray(), &damaged);
    if (damaged) {
        qCWarning(lcAppState).noquote()
            << PrefKey::windowTrackers << "partly unreadable; kept" << m_windowTrackers.size() << "rules";
        // The whole original is kept, including the rules that did read, and its presence is what
        // tells setWindowTrackers that a backup is due.
        m_unreadableWindowTrackers = stored.toByteArray();
    }
}

// Copies the remembered bytes to the first free backup key and returns true once a copy exists. It
// may only be called while m_unreadableWindowTrackers holds a value. An existing backup is never
// overwritten; false means the write was refused.
bool AppState::setAsideUnreadableWindowTrackers()
{
    const QString first = PrefKey::windowTrackersBackup;
    for (int n = 1;; ++n) {
        // The first key has no number and later ones count from 2: the plain backup key, then the
        // same with .2, then .3.
        const QString key = n == 1 ? first : first + u'.' + QString::number(n);
        const QVariant earlier = m_defaults->object(key);
        // Any stored value makes the key count as taken, whatever its type; only a byte array can
        // match as an earlier copy.
        if (earlier.isValid()) {
            // The same bytes set aside before (their list then could not be written): one copy is enough.
            if (earlier.typeId() == QMetaType::QByteArray &&
                earlier.toByteArray() == *m_unreadableWindowTrackers)
                return true;
            continue;
        }
        if (!m_defaults->setData(key, *m_unreadableWindowTrackers))
            return false;
        qCWarning(lcAppState).noquote()
            << "unreadable" << PrefKey::windowTrackers << "set aside under" << key;
        return true;
    }
}

void AppState::setWindowTrackers(const QList<kairu::WindowTrackerCombination>& value)
{
    m_windowTrackers = value;
    Q_EMIT windowTrackersChanged(m_windowTrackers);
    // What did not read is set aside before the list written now replaces it, and in the same domain file
    // that the list is written to, so no file on disk holds the new list without the copy. Until the copy is
    // taken, the stored rules stay as they are and the change lasts for this run only.
    if (m_unreadableWindowTrackers) {
        if (!setAsideUnreadableWindowTrackers()) {
            qCWarning(lcAppState).noquote() << "could not set aside unreadable" << PrefKey::windowTrackers
                                            << "- they stay stored, and the change is not saved";
            // Leaves without putting the old list back, so the field keeps the new rules. The
            // remembered bytes are kept as well, and the next assignment tries the backup again.
            return;
        }
        // Dropped only after the copy is stored, so that later assignments go straight to storing.
        // Should the write below be refused, the next load finds the damaged bytes again, and the
        // backup step recognises its existing copy.
        m_unreadableWindowTrackers.reset();
    }
    storeJson(PrefKey::windowTrackers, &AppState::m_windowTrackers, &AppState::windowTrackersChanged);
}

// The switch is stored apart from the rules, so turning tracking off here leaves m_windowTrackers
// and any pending backup untouched.
void AppState::setEnableWindowTracker(bool value)
{
    m_enableWindowTracker = value;
    Q_EMIT enableWindowTrackerChanged(m_enableWindowTracker);
    storeBool(PrefKey::enableWindowTracker, &AppState::m_enableWindowTracker,
              &AppState::enableWindowTrackerChanged);
}

// Also the way in for getShowiOSDownloadPopup, which passes the repository's own value; in that
// case the save writes back what was just read.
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
