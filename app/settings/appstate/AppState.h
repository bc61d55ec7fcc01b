/*
 * Keeps the app's preferences and the main window's navigation state in one QObject, so that views
 * bind to properties instead of reading storage. A property is backed by a member, a getter and a
 * change signal, and most have a setter too. Stored values come in through loadPreferences and go
 * out through the private store helpers, which put the stored value back and signal again when a
 * save is refused. Routing and window methods work beside them, with the injected managers. The
 * interface bases let other code depend on a small part of the class; QObject comes first because
 * moc requires it.
 */
#pragma once

#include "app/analytics/types/AnalyticsDateRange.h"
#include "app/calendar/types/CalendarContextMenuModel.h"
#include "app/calendar/types/SessionContextMenuModel.h"
#include "app/design/types/AlertSummonable.h"
#include "app/design/types/AlertType.h"
#include "app/growth/types/TutorialItemKey.h"
#include "app/guards/types/WindowTrackerCombination.h"
#include "app/main/types/ExpandableTimerPresentable.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/main/types/MainModalType.h"
#include "app/main/types/ModalManager.h"
#include "app/main/types/NavigationManagable.h"
#include "app/main/types/RunningTimerPopupType.h"
#include "app/main/types/SheetNavigatable.h"
#include "app/main/types/SheetType.h"
#include "app/main/types/ViewPopupType.h"
#include "app/model/session/SessionTaskType.h"
#include "app/notify/types/BackgroundNoiseToggleable.h"
#include "app/notify/types/DailyReminder.h"
#include "app/preferences/types/ExportDataParameter.h"
#include "app/preferences/types/PreferenceMenu.h"
#include "app/settings/ShowSuggestionVariant.h"
#include "app/settings/WhenMacGoesToSleepVariant.h"
#include "app/settings/appstate/AppStateable.h"
#include "app/shell/types/HasMenubarSettings.h"
#include "app/shell/types/SessionWindowState.h"
#include "app/shell/types/WindowManagerSettable.h"
#include "app/store/MigrationOperations.h"
#include "platform/defaults/Repository.h"
#include "platform/time/Scheduler.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kairu {

// These types are declared and not included, since the class holds them through a shared_ptr or a
// reference, which needs no complete type. Scheduler.h is included because Cancellable members are
// held by value. A source file that calls into one of these types has to include its header.
class AnalyticsDateSelectable;
class AppNotification;
class Clock;
class DockPresence;
class MainActorResettable;
class SessionWindowManagable;
class SettingModelContainer;
class UserActivityPaginator;
class UserDefaults;
class WindowManagable;

// Which tutorial tips have been seen.
using TutorialItems = QMap<TutorialItemKey, bool>;
// A map of names to flags, stored as one JSON object.
using TutorialState = QMap<QString, bool>;

// The app-wide preferences of this device and the navigation state of the main window; nearly every view
// reads it. One per process, built by the composition root, used on the GUI thread only.
//
// Stored preferences load from the standard defaults domain when the object is built and are written back
// on every assignment, also when the value did not change; the other properties start afresh at each
// launch. Every property announces each assignment through its change signal, which carries the new value.
// The code is split by concern: preferences (AppStatePreferences.cpp), routing (AppStateRouting.cpp),
// daily reminders and the day change (AppStateReminders.cpp), window operations (AppStateWindow.cpp).
class AppState : public QObject,
                 public HasMenubarSettings,
                 public AlertSummonable,
                 public NavigationManagable,
                 public SheetNavigatable,
                 public ModalManager,
                 public BackgroundNoiseToggleable,
                 public ExpandableTimerPresentable,
                 public WindowManagerSettable,
                 public MigrationPreferenceSettable,
                 public AppStateable
{
    Q_OBJECT
    Q_PROPERTY(std::optional<kairu::SheetType> sheet READ sheet WRITE setSheet NOTIFY sheetChanged)
    Q_PROPERTY(std::optional<kairu::SheetType> nestedSheet READ nestedSheet WRITE setNestedSheet NOTIFY
                   nestedSheetChanged)
    Q_PROPERTY(std::optional<kairu::MainModalType> mainModalType READ mainModalType WRITE setMainModalType
                   NOTIFY mainModalTypeChanged)
    Q_PROPERTY(std::optional<kairu::RunningTimerPopupType> runningTimerPopupType READ runningTimerPopupType
                   WRITE setRunningTimerPopupType NOTIFY runningTimerPopupTypeChanged)
    Q_PROPERTY(std::optional<kairu::ViewSpecificPopupType> modalType READ modalType WRITE setModalType NOTIFY
                   modalTypeChanged)
    Q_PROPERTY(
        kairu::TutorialItems tutorialItem READ tutorialItem WRITE setTutorialItem NOTIFY tutorialItemChanged)
    Q_PROPERTY(QList<kairu::DailyReminder> dailyReminders READ dailyReminders NOTIFY dailyRemindersChanged)
    Q_PROPERTY(bool askTwiceBeforeClosingApp READ askTwiceBeforeClosingApp WRITE setAskTwiceBeforeClosingApp
                   NOTIFY askTwiceBeforeClosingAppChanged)
    Q_PROPERTY(QDateTime lastLongBreakDate READ lastLongBreakDate WRITE setLastLongBreakDate NOTIFY
                   lastLongBreakDateChanged)
    Q_PROPERTY(std::optional<kairu::TutorialItemKey> shownTutorialItem READ shownTutorialItem WRITE
                   setShownTutorialItem NOTIFY shownTutorialItemChanged)
    Q_PROPERTY(kairu::MainMenuSelector doublePaneWorking READ doublePaneWorking WRITE setDoublePaneWorking
                   NOTIFY doublePaneWorkingChanged)
    Q_PROPERTY(std::optional<kairu::SessionContextMenuModel> sessionContextModel READ sessionContextModel
                   WRITE setSessionContextModel NOTIFY sessionContextModelChanged)
    Q_PROPERTY(std::optional<kairu::CalendarContextMenuModel> calendarContextModel READ calendarContextModel
                   WRITE setCalendarContextModel NOTIFY calendarContextModelChanged)
    Q_PROPERTY(bool showFloatingContext READ showFloatingContext WRITE setShowFloatingContext NOTIFY
                   showFloatingContextChanged)
    Q_PROPERTY(std::optional<kairu::ExportDataParameter> exportDataParams READ exportDataParams WRITE
                   setExportDataParams NOTIFY exportDataParamsChanged)
    Q_PROPERTY(bool confirmDeleteSession READ confirmDeleteSession WRITE setConfirmDeleteSession NOTIFY
                   confirmDeleteSessionChanged)
    Q_PROPERTY(bool temporarilyDisableKeyboardShortcut READ temporarilyDisableKeyboardShortcut WRITE
                   setTemporarilyDisableKeyboardShortcut NOTIFY temporarilyDisableKeyboardShortcutChanged)
    Q_PROPERTY(bool anyOverlayViewisShown READ anyOverlayViewisShown WRITE setAnyOverlayViewisShown NOTIFY
                   anyOverlayViewisShownChanged)
    Q_PROPERTY(std::optional<kairu::AlertType> alert READ alert WRITE setAlert NOTIFY alertChanged)
    Q_PROPERTY(bool showTaskSuggestionInput READ showTaskSuggestionInput WRITE setShowTaskSuggestionInput
                   NOTIFY showTaskSuggestionInputChanged)
    Q_PROPERTY(bool isUpdateAvailable READ isUpdateAvailable WRITE setIsUpdateAvailable NOTIFY
                   isUpdateAvailableChanged)
    Q_PROPERTY(std::optional<QList<kairu::MainMenuSelector>> tabBarItemSelectors READ tabBarItemSelectors
                   WRITE setTabBarItemSelectors NOTIFY tabBarItemSelectorsChanged)
    Q_PROPERTY(bool showFloatingTabBarItems READ showFloatingTabBarItems WRITE setShowFloatingTabBarItems
                   NOTIFY showFloatingTabBarItemsChanged)
    Q_PROPERTY(kairu::MainMenuSelector activeMenu READ activeMenu NOTIFY activeMenuChanged)
    Q_PROPERTY(std::optional<kairu::PreferenceMenu> settingMenu READ settingMenu WRITE setSettingMenu NOTIFY
                   settingMenuChanged)
    Q_PROPERTY(bool rebuildingData READ rebuildingData WRITE setRebuildingData NOTIFY rebuildingDataChanged)
    Q_PROPERTY(bool filterRecentNotesByActiveCategory READ filterRecentNotesByActiveCategory WRITE
                   setFilterRecentNotesByActiveCategory NOTIFY filterRecentNotesByActiveCategoryChanged)
    Q_PROPERTY(bool filterRecentNotesFromBreak READ filterRecentNotesFromBreak WRITE
                   setFilterRecentNotesFromBreak NOTIFY filterRecentNotesFromBreakChanged)
    Q_PROPERTY(bool showTaskOnMenuBar READ showTaskOnMenuBar WRITE setShowTaskOnMenuBar NOTIFY
                   showTaskOnMenuBarChanged)
    Q_PROPERTY(bool showCategoryOnMenuBar READ showCategoryOnMenuBar WRITE setShowCategoryOnMenuBar NOTIFY
                   showCategoryOnMenuBarChanged)
    Q_PROPERTY(QDateTime lastOpenTimestamp READ lastOpenTimestamp WRITE setLastOpenTimestamp NOTIFY
                   lastOpenTimestampChanged)
    Q_PROPERTY(bool showDurationOnMenuBar READ showDurationOnMenuBar WRITE setShowDurationOnMenuBar NOTIFY
                   showDurationOnMenuBarChanged)
    Q_PROPERTY(bool showTotalFocusTimeTodayOnMenubar READ showTotalFocusTimeTodayOnMenubar WRITE
                   setShowTotalFocusTimeTodayOnMenubar NOTIFY showTotalFocusTimeTodayOnMenubarChanged)
    Q_PROPERTY(bool automaticallyFocusOnIntentionFieldWhenChoosingCategory READ
                   automaticallyFocusOnIntentionFieldWhenChoosingCategory WRITE
                       setAutomaticallyFocusOnIntentionFieldWhenChoosingCategory NOTIFY
                           automaticallyFocusOnIntentionFieldWhenChoosingCategoryChanged)
    Q_PROPERTY(bool useCalendarDurationWhenStartingSessionFromCalendar READ
                   useCalendarDurationWhenStartingSessionFromCalendar WRITE
                       setUseCalendarDurationWhenStartingSessionFromCalendar NOTIFY
                           useCalendarDurationWhenStartingSessionFromCalendarChanged)
    Q_PROPERTY(bool alwaysShowLiveActivities READ alwaysShowLiveActivities WRITE setAlwaysShowLiveActivities
                   NOTIFY alwaysShowLiveActivitiesChanged)
    Q_PROPERTY(bool showIconOnDock READ showIconOnDock WRITE setShowIconOnDock NOTIFY showIconOnDockChanged)
    Q_PROPERTY(int snapTimerMinuteOnDragChange READ snapTimerMinuteOnDragChange WRITE
                   setSnapTimerMinuteOnDragChange NOTIFY snapTimerMinuteOnDragChangeChanged)
    Q_PROPERTY(bool autoStartFocusOnDragEnd READ autoStartFocusOnDragEnd WRITE setAutoStartFocusOnDragEnd
                   NOTIFY autoStartFocusOnDragEndChanged)
    Q_PROPERTY(bool showWindowOnTopWhenTimerEnds READ showWindowOnTopWhenTimerEnds WRITE
                   setShowWindowOnTopWhenTimerEnds NOTIFY showWindowOnTopWhenTimerEndsChanged)
    Q_PROPERTY(bool autoBreakMode READ autoBreakMode WRITE setAutoBreakMode NOTIFY autoBreakModeChanged)
    Q_PROPERTY(bool blockWebsiteOnBreak READ blockWebsiteOnBreak WRITE setBlockWebsiteOnBreak NOTIFY
                   blockWebsiteOnBreakChanged)
    Q_PROPERTY(
        bool blockAppOnBreak READ blockAppOnBreak WRITE setBlockAppOnBreak NOTIFY blockAppOnBreakChanged)
    Q_PROPERTY(std::optional<QString> defaultCalendarIdentifier READ defaultCalendarIdentifier WRITE
                   setDefaultCalendarIdentifier NOTIFY defaultCalendarIdentifierChanged)
    Q_PROPERTY(int defaultCalendarDurationMinute READ defaultCalendarDurationMinute WRITE
                   setDefaultCalendarDurationMinute NOTIFY defaultCalendarDurationMinuteChanged)
    Q_PROPERTY(bool playBackgroundNoiseOnSession READ playBackgroundNoiseOnSession WRITE
                   setPlayBackgroundNoiseOnSession NOTIFY playBackgroundNoiseOnSessionChanged)
    Q_PROPERTY(QUrl sessionWhiteNoise READ sessionWhiteNoise WRITE setSessionWhiteNoise NOTIFY
                   sessionWhiteNoiseChanged)
    Q_PROPERTY(float sessionWhiteNoiseVolume READ sessionWhiteNoiseVolume WRITE setSessionWhiteNoiseVolume
                   NOTIFY sessionWhiteNoiseVolumeChanged)
    Q_PROPERTY(QUrl sessionEndWhiteNoise READ sessionEndWhiteNoise WRITE setSessionEndWhiteNoise NOTIFY
                   sessionEndWhiteNoiseChanged)
    Q_PROPERTY(float sessionEndWhiteNoiseVolume READ sessionEndWhiteNoiseVolume WRITE
                   setSessionEndWhiteNoiseVolume NOTIFY sessionEndWhiteNoiseVolumeChanged)
    Q_PROPERTY(kairu::SessionTaskType userSelectedDefaultMood READ userSelectedDefaultMood WRITE
                   setUserSelectedDefaultMood NOTIFY userSelectedDefaultMoodChanged)
    Q_PROPERTY(QUrl restWhiteNoise READ restWhiteNoise WRITE setRestWhiteNoise NOTIFY restWhiteNoiseChanged)
    Q_PROPERTY(float breakWhiteNoiseVolume READ breakWhiteNoiseVolume WRITE setBreakWhiteNoiseVolume NOTIFY
                   breakWhiteNoiseVolumeChanged)
    Q_PROPERTY(QUrl restEndWhiteNoise READ restEndWhiteNoise WRITE setRestEndWhiteNoise NOTIFY
                   restEndWhiteNoiseChanged)
    Q_PROPERTY(float breakEndWhiteNoiseVolume READ breakEndWhiteNoiseVolume WRITE setBreakEndWhiteNoiseVolume
                   NOTIFY breakEndWhiteNoiseVolumeChanged)
    Q_PROPERTY(bool syncSessionEventOnUserCalendar READ syncSessionEventOnUserCalendar WRITE
                   setSyncSessionEventOnUserCalendar NOTIFY syncSessionEventOnUserCalendarChanged)
    Q_PROPERTY(
        bool showUserCalendar READ showUserCalendar WRITE setShowUserCalendar NOTIFY showUserCalendarChanged)
    Q_PROPERTY(bool isTimerExpanded READ isTimerExpanded NOTIFY isTimerExpandedChanged)
    Q_PROPERTY(kairu::TutorialState tutorialState2 READ tutorialState2 WRITE setTutorialState2 NOTIFY
                   tutorialState2Changed)
    Q_PROPERTY(kairu::TutorialState shownCalendarIdentifiers READ shownCalendarIdentifiers WRITE
                   setShownCalendarIdentifiers NOTIFY shownCalendarIdentifiersChanged)
    Q_PROPERTY(bool completedAllTutorials2 READ completedAllTutorials2 WRITE setCompletedAllTutorials2 NOTIFY
                   completedAllTutorials2Changed)
    Q_PROPERTY(bool showReflectionOnTaskEnd READ showReflectionOnTaskEnd WRITE setShowReflectionOnTaskEnd
                   NOTIFY showReflectionOnTaskEndChanged)
    Q_PROPERTY(
        bool disableAnimation READ disableAnimation WRITE setDisableAnimation NOTIFY disableAnimationChanged)
    Q_PROPERTY(kairu::ShowSuggestionVariant showSuggestionVariant READ showSuggestionVariant WRITE
                   setShowSuggestionVariant NOTIFY showSuggestionVariantChanged)
    Q_PROPERTY(kairu::WhenMacGoesToSleepVariant whenMacGoesToSleepVariant READ whenMacGoesToSleepVariant WRITE
                   setWhenMacGoesToSleepVariant NOTIFY whenMacGoesToSleepVariantChanged)
    Q_PROPERTY(bool isMenuDragging READ isMenuDragging WRITE setIsMenuDragging NOTIFY isMenuDraggingChanged)
    Q_PROPERTY(QList<kairu::WindowTrackerCombination> windowTrackers READ windowTrackers WRITE
                   setWindowTrackers NOTIFY windowTrackersChanged)
    Q_PROPERTY(bool enableWindowTracker READ enableWindowTracker WRITE setEnableWindowTracker NOTIFY
                   enableWindowTrackerChanged)
    Q_PROPERTY(bool showiOSDownloadPopup READ showiOSDownloadPopup WRITE setShowiOSDownloadPopup NOTIFY
                   showiOSDownloadPopupChanged)
    Q_PROPERTY(bool keepScreenTurnedOn READ keepScreenTurnedOn WRITE setKeepScreenTurnedOn NOTIFY
                   keepScreenTurnedOnChanged)
    Q_PROPERTY(bool minimizeWindowWhenSessionStarts READ minimizeWindowWhenSessionStarts WRITE
                   setMinimizeWindowWhenSessionStarts NOTIFY minimizeWindowWhenSessionStartsChanged)
    Q_PROPERTY(bool keepWindowFloatingOnRest READ keepWindowFloatingOnRest WRITE setKeepWindowFloatingOnRest
                   NOTIFY keepWindowFloatingOnRestChanged)
    Q_PROPERTY(bool keepWindowFloating READ keepWindowFloating WRITE setKeepWindowFloating NOTIFY
                   keepWindowFloatingChanged)

public:
    // Receives a navigation step and decides whether and when to run it.
    using DismissSheetGuard = std::function<void(std::function<void()> navigate)>;

    // Reads every stored preference; writes only the default reminder list when the stored one is empty.
    // `clock` and `scheduler` are the app's time source and timers; `dockPresence` is the desktop's dock.
    AppState(std::shared_ptr<SettingModelContainer> settingModelContainer,
             std::shared_ptr<MainActorResettable> undoResettable,
             std::shared_ptr<UserActivityPaginator> userActivitySetter,
             std::shared_ptr<WindowManagable> windowManager,
             std::shared_ptr<SessionWindowManagable> sessionWindowManager,
             std::shared_ptr<AppNotification> appNotification, const Clock& clock, Scheduler& scheduler,
             std::shared_ptr<DockPresence> dockPresence, QObject* parent = nullptr);
    // A QObject parent deletes its children, so an AppState created with a parent must not also
    // have an owner that would delete it after that parent is gone.
    ~AppState() override;

    // The service getters return a reference to the held shared_ptr. Copy the pointer to keep the
    // service alive across other calls; a raw pointer or a plain reference takes no share in its
    // lifetime.
    const std::shared_ptr<SettingModelContainer>& settingModelContainer() const
    {
        return m_settingModelContainer;
    }
    const std::shared_ptr<MainActorResettable>& undoResettable() const { return m_undoResettable; }
    const std::shared_ptr<UserActivityPaginator>& userActivityPaginator() const
    {
        return m_userActivityPaginator;
    }
    // setWindowManager and setSessionWindowManager can replace the managers after construction, so
    // code that kept a copy goes on using the old one. Fetch the manager again for each use. The
    // reference returned here follows a replacement, because it refers to the member itself.
    const std::shared_ptr<WindowManagable>& windowManager() const { return m_windowManager; }
    const std::shared_ptr<SessionWindowManagable>& sessionWindowManager() const
    {
        return m_sessionWindowManager;
    }

    // The optionals from here to modalType tell what is presented over the main window; an empty
    // one means that nothing of that kind is shown. They return references to the members, so a
    // caller that needs the value from before an assignment must copy it first.
    const std::optional<kairu::SheetType>& sheet() const { return m_sheet; }
    const std::optional<kairu::SheetType>& nestedSheet() const { return m_nestedSheet; }
    const std::optional<kairu::MainModalType>& mainModalType() const { return m_mainModalType; }
    const std::optional<kairu::RunningTimerPopupType>& runningTimerPopupType() const
    {
        return m_runningTimerPopupType;
    }
    // This state goes by two names: the property is modalType, while the routing methods for the
    // same ViewSpecificPopupType are called setViewSpecificPopup and clearViewSpecificPopup.
    const std::optional<kairu::ViewSpecificPopupType>& modalType() const { return m_modalType; }
    // Look tips up with value(), which gives false for a key that is not in the map, so a tip
    // without an entry reads the same as one marked false.
    const kairu::TutorialItems& tutorialItem() const { return m_tutorialItem; }
    // The property has no WRITE and there is no setter for a whole list. Changes go through the
    // reminder methods below, so that saving and rescheduling are not left to the caller. QList is
    // implicitly shared, so copying it for a stable snapshot costs little.
    const QList<kairu::DailyReminder>& dailyReminders() const { return m_dailyReminders; }
    bool askTwiceBeforeClosingApp() const { return m_askTwiceBeforeClosingApp; }
    QDateTime lastLongBreakDate() const { return m_lastLongBreakDate; }
    const std::optional<kairu::TutorialItemKey>& shownTutorialItem() const { return m_shownTutorialItem; }
    const kairu::MainMenuSelector& doublePaneWorking() const { return m_doublePaneWorking; }
    const std::optional<kairu::SessionContextMenuModel>& sessionContextModel() const
    {
        return m_sessionContextModel;
    }
    const std::optional<kairu::CalendarContextMenuModel>& calendarContextModel() const
    {
        return m_calendarContextModel;
    }
    bool showFloatingContext() const { return m_showFloatingContext; }
    const std::optional<kairu::ExportDataParameter>& exportDataParams() const { return m_exportDataParams; }
    bool confirmDeleteSession() const { return m_confirmDeleteSession; }
    bool temporarilyDisableKeyboardShortcut() const { return m_temporarilyDisableKeyboardShortcut; }
    bool anyOverlayViewisShown() const { return m_anyOverlayViewisShown; }
    const std::optional<kairu::AlertType>& alert() const { return m_alert; }
    bool showTaskSuggestionInput() const { return m_showTaskSuggestionInput; }
    bool isUpdateAvailable() const { return m_isUpdateAvailable; }
    // An empty optional and an optional with an empty list are two different values. Test
    // has_value() before using the list, since dereferencing an empty optional is undefined
    // behaviour.
    const std::optional<QList<kairu::MainMenuSelector>>& tabBarItemSelectors() const
    {
        return m_tabBarItemSelectors;
    }
    bool showFloatingTabBarItems() const { return m_showFloatingTabBarItems; }
    // Has no WRITE in its property: views ask for another menu through navigateToActiveMenu and so
    // cannot assign the member past the routing code.
    const kairu::MainMenuSelector& activeMenu() const { return m_activeMenu; }
    const std::optional<kairu::PreferenceMenu>& settingMenu() const { return m_settingMenu; }
    bool rebuildingData() const { return m_rebuildingData; }
    bool filterRecentNotesByActiveCategory() const { return m_filterRecentNotesByActiveCategory; }
    bool filterRecentNotesFromBreak() const { return m_filterRecentNotesFromBreak; }
    // The getters marked override serve an interface base, so a component that knows just that
    // interface reads the same member as a view bound to the property.
    bool showTaskOnMenuBar() const override { return m_showTaskOnMenuBar; }
    bool showCategoryOnMenuBar() const override { return m_showCategoryOnMenuBar; }
    QDateTime lastOpenTimestamp() const { return m_lastOpenTimestamp; }
    bool showDurationOnMenuBar() const override { return m_showDurationOnMenuBar; }
    bool showTotalFocusTimeTodayOnMenubar() const override { return m_showTotalFocusTimeTodayOnMenubar; }
    bool automaticallyFocusOnIntentionFieldWhenChoosingCategory() const
    {
        return m_automaticallyFocusOnIntentionFieldWhenChoosingCategory;
    }
    bool useCalendarDurationWhenStartingSessionFromCalendar() const
    {
        return m_useCalendarDurationWhenStartingSessionFromCalendar;
    }
    bool alwaysShowLiveActivities() const { return m_alwaysShowLiveActivities; }
    bool showIconOnDock() const { return m_showIconOnDock; }
    // Loading clamps this to the range of int and loadPreferences applies no narrower limit
    // itself, so code that divides by it has to handle zero. Zero is also the value the member has
    // before loading.
    int snapTimerMinuteOnDragChange() const { return m_snapTimerMinuteOnDragChange; }
    bool autoStartFocusOnDragEnd() const { return m_autoStartFocusOnDragEnd; }
    bool showWindowOnTopWhenTimerEnds() const { return m_showWindowOnTopWhenTimerEnds; }
    bool autoBreakMode() const { return m_autoBreakMode; }
    bool blockWebsiteOnBreak() const { return m_blockWebsiteOnBreak; }
    bool blockAppOnBreak() const { return m_blockAppOnBreak; }
    // An empty optional is not the same as an optional holding an empty string. Test for a value
    // first, and do not use value_or with an empty string where that difference matters.
    const std::optional<QString>& defaultCalendarIdentifier() const { return m_defaultCalendarIdentifier; }
    int defaultCalendarDurationMinute() const { return m_defaultCalendarDurationMinute; }
    bool playBackgroundNoiseOnSession() const { return m_playBackgroundNoiseOnSession; }
    // In memory a sound is a URL, but it is stored by its file name. The URL is made again at each
    // load, so the full path never has to match what an earlier launch used.
    const QUrl& sessionWhiteNoise() const { return m_sessionWhiteNoise; }
    float sessionWhiteNoiseVolume() const { return m_sessionWhiteNoiseVolume; }
    const QUrl& sessionEndWhiteNoise() const { return m_sessionEndWhiteNoise; }
    float sessionEndWhiteNoiseVolume() const { return m_sessionEndWhiteNoiseVolume; }
    const kairu::SessionTaskType& userSelectedDefaultMood() const { return m_userSelectedDefaultMood; }
    const QUrl& restWhiteNoise() const { return m_restWhiteNoise; }
    float breakWhiteNoiseVolume() const { return m_breakWhiteNoiseVolume; }
    const QUrl& restEndWhiteNoise() const { return m_restEndWhiteNoise; }
    float breakEndWhiteNoiseVolume() const { return m_breakEndWhiteNoiseVolume; }
    bool syncSessionEventOnUserCalendar() const { return m_syncSessionEventOnUserCalendar; }
    bool showUserCalendar() const { return m_showUserCalendar; }
    // Changes through expandTimerView and hideTimerView, as the property has no WRITE. Loading
    // leaves it alone, so the timer view begins each launch collapsed.
    bool isTimerExpanded() const override { return m_isTimerExpanded; }
    const kairu::TutorialState& tutorialState2() const { return m_tutorialState2; }
    // Uses the TutorialState type for its shape alone, a map from text to a flag; the keys here
    // are calendar identifiers. It is also read differently from tutorialState2, with boolMap and
    // not jsonCollection, so the two cannot simply share one load path.
    const kairu::TutorialState& shownCalendarIdentifiers() const { return m_shownCalendarIdentifiers; }
    bool completedAllTutorials2() const { return m_completedAllTutorials2; }
    // The getter is part of an interface and the setter is not: a component holding that interface
    // can read this preference, while changing it takes an AppState.
    bool showReflectionOnTaskEnd() const override { return m_showReflectionOnTaskEnd; }
    bool disableAnimation() const { return m_disableAnimation; }
    const kairu::ShowSuggestionVariant& showSuggestionVariant() const { return m_showSuggestionVariant; }
    const kairu::WhenMacGoesToSleepVariant& whenMacGoesToSleepVariant() const
    {
        return m_whenMacGoesToSleepVariant;
    }
    bool isMenuDragging() const { return m_isMenuDragging; }
    // Contains the rules that could be read, so it may be shorter than the stored list. Its length
    // does not tell how many rules were saved.
    const QList<kairu::WindowTrackerCombination>& windowTrackers() const { return m_windowTrackers; }
    bool enableWindowTracker() const { return m_enableWindowTracker; }
    // False after construction and again after a reload, whatever is stored, until
    // getShowiOSDownloadPopup is called. A false here therefore does not mean that the stored flag
    // is false.
    bool showiOSDownloadPopup() const { return m_showiOSDownloadPopup; }
    bool keepScreenTurnedOn() const { return m_keepScreenTurnedOn; }
    bool minimizeWindowWhenSessionStarts() const { return m_minimizeWindowWhenSessionStarts; }
    bool keepWindowFloatingOnRest() const { return m_keepWindowFloatingOnRest; }
    bool keepWindowFloating() const { return m_keepWindowFloating; }

    // Setters announce an assignment even when the value is the same. A slot on sheetChanged that
    // calls setSheet unconditionally would therefore trigger itself without end; compare with the
    // current value first. The same holds for the other setters, and for two properties that are
    // kept in step with each other through their signals.
    void setSheet(const std::optional<kairu::SheetType>& value);
    void setNestedSheet(const std::optional<kairu::SheetType>& value);
    void setMainModalType(const std::optional<kairu::MainModalType>& value);
    void setRunningTimerPopupType(const std::optional<kairu::RunningTimerPopupType>& value);
    void setModalType(const std::optional<kairu::ViewSpecificPopupType>& value);
    void setTutorialItem(const kairu::TutorialItems& value);
    void setAskTwiceBeforeClosingApp(bool value);
    // The date setters take their value by copy, which is cheap because QDateTime is implicitly
    // shared. The argument also stays unchanged if it came from the member that is being assigned.
    void setLastLongBreakDate(QDateTime value);
    void setShownTutorialItem(const std::optional<kairu::TutorialItemKey>& value);
    void setDoublePaneWorking(const kairu::MainMenuSelector& value);
    void setSessionContextModel(const std::optional<kairu::SessionContextMenuModel>& value);
    void setCalendarContextModel(const std::optional<kairu::CalendarContextMenuModel>& value);
    void setShowFloatingContext(bool value);
    void setExportDataParams(const std::optional<kairu::ExportDataParameter>& value);
    void setConfirmDeleteSession(bool value);
    void setTemporarilyDisableKeyboardShortcut(bool value);
    void setAnyOverlayViewisShown(bool value);
    void setAlert(const std::optional<kairu::AlertType>& value);
    void setShowTaskSuggestionInput(bool value);
    void setIsUpdateAvailable(bool value);
    void setTabBarItemSelectors(const std::optional<QList<kairu::MainMenuSelector>>& value);
    void setShowFloatingTabBarItems(bool value);
    void setSettingMenu(const std::optional<kairu::PreferenceMenu>& value);
    void setRebuildingData(bool value);
    void setFilterRecentNotesByActiveCategory(bool value);
    void setFilterRecentNotesFromBreak(bool value);
    // A setter marked override implements an interface function, so its signature cannot change
    // here alone: the interface and its other users have to change with it.
    void setShowTaskOnMenuBar(bool value) override;
    void setShowCategoryOnMenuBar(bool value) override;
    void setLastOpenTimestamp(QDateTime value);
    void setShowDurationOnMenuBar(bool value) override;
    void setShowTotalFocusTimeTodayOnMenubar(bool value) override;
    void setAutomaticallyFocusOnIntentionFieldWhenChoosingCategory(bool value);
    void setUseCalendarDurationWhenStartingSessionFromCalendar(bool value);
    void setAlwaysShowLiveActivities(bool value);
    // Here the interface covers writing and not reading, the reverse of showReflectionOnTaskEnd:
    // the getter showIconOnDock is not an override. Making the dock icon follow the preference is
    // the work of handleToggleIcon, which can also bring the window forward.
    void setShowIconOnDock(bool value) override;
    void setSnapTimerMinuteOnDragChange(int value) override;
    void setAutoStartFocusOnDragEnd(bool value);
    void setShowWindowOnTopWhenTimerEnds(bool value) override;
    void setAutoBreakMode(bool value);
    void setBlockWebsiteOnBreak(bool value);
    void setBlockAppOnBreak(bool value);
    // Pass std::nullopt to say that no calendar is chosen. A QString argument converts to a filled
    // optional, even when the text is empty.
    void setDefaultCalendarIdentifier(const std::optional<QString>& value);
    void setDefaultCalendarDurationMinute(int value) override;
    void setPlayBackgroundNoiseOnSession(bool value) override;
    // A sound and its volume are separate properties with separate signals. When both change, a
    // listener sees one new value beside one old value in between, so it should cope with either
    // order.
    void setSessionWhiteNoise(const QUrl& value);
    void setSessionWhiteNoiseVolume(float value) override;
    void setSessionEndWhiteNoise(const QUrl& value);
    void setSessionEndWhiteNoiseVolume(float value);
    void setUserSelectedDefaultMood(const kairu::SessionTaskType& value);
    void setRestWhiteNoise(const QUrl& value);
    void setBreakWhiteNoiseVolume(float value) override;
    void setRestEndWhiteNoise(const QUrl& value);
    void setBreakEndWhiteNoiseVolume(float value);
    void setSyncSessionEventOnUserCalendar(bool value);
    void setShowUserCalendar(bool value);
    // Takes the whole map and not one entry. To change a single flag, copy tutorialState2(), edit
    // the copy and pass it back; passing a map with just the new entry would lose the others. The
    // same goes for setShownCalendarIdentifiers and setTutorialItem.
    void setTutorialState2(const kairu::TutorialState& value);
    void setShownCalendarIdentifiers(const kairu::TutorialState& value);
    void setCompletedAllTutorials2(bool value);
    void setShowReflectionOnTaskEnd(bool value);
    void setDisableAnimation(bool value) override;
    void setShowSuggestionVariant(const kairu::ShowSuggestionVariant& value);
    void setWhenMacGoesToSleepVariant(const kairu::WhenMacGoesToSleepVariant& value);
    void setIsMenuDragging(bool value);
    // Replaces the whole list, so adding a rule means copying windowTrackers(), appending to the
    // copy and passing that. Rules that could not be read are not in that copy, which is why their
    // stored bytes are kept apart and have to be set aside before they are overwritten.
    void setWindowTrackers(const QList<kairu::WindowTrackerCombination>& value);
    void setEnableWindowTracker(bool value);
    void setShowiOSDownloadPopup(bool value);
    void setKeepScreenTurnedOn(bool value);
    void setMinimizeWindowWhenSessionStarts(bool value);
    void setKeepWindowFloatingOnRest(bool value) override;
    void setKeepWindowFloating(bool value);

    // Routing.
    void navigateToSheet(const SheetType& sheet) override;
    void dismissSheet() override;
    // Takes a plain value where setMainModalType takes an optional. Code that knows just the
    // interface therefore shows a popup with this call and removes it with clearMainPopUp.
    void setMainPopUp(const MainModalType& type) override;
    void clearMainPopUp() override;
    void setViewSpecificPopup(const ViewSpecificPopupType& type);
    void clearViewSpecificPopup();
    // Returns the installed guard, which allows a view to copy it before setting its own and to
    // put it back afterwards. Take a copy and not a reference, because setting a new guard changes
    // what the reference refers to.
    const DismissSheetGuard& dismissSheetGuard() const { return m_dismissSheetGuard; }
    // The guard gets the navigation as a function and has to call it for the navigation to happen;
    // returning without calling it or keeping it drops the step. A guard may keep the function,
    // for example until the user has confirmed, and call it then. Do not pass an empty function,
    // since calling an empty std::function throws std::bad_function_call; use
    // resetDismissSheetGuard to remove a guard.
    void setDismissSheetGuard(DismissSheetGuard guard);
    // Also used by the constructor, so a new object and a reset one behave alike. A view whose
    // guard captures the view itself has to reset it before the view is destroyed, or the captured
    // pointer would be left dangling.
    void resetDismissSheetGuard();
    // The analytics menu, which an analytics destination sets to its period; made after this state, once
    // the first-run defaults it reads exist. Without one a destination's period is dropped.
    void setAnalyticsDateSelector(std::shared_ptr<AnalyticsDateSelectable> selector);
    // The analytics selector must be set before a destination that carries a period is used, or
    // the menu changes without its period.
    void navigateToActiveMenu(const MainMenuSelector& menu) override;
    // Accepts an empty optional, matching settingMenu, where it means that no settings page is
    // chosen.
    void navigateToSettingMenu(const std::optional<PreferenceMenu>& menu);
    bool isMoreTabBarSelected() const;

    // Daily reminders and the day change.
    void setDailyRemindersDate(const QDateTime& date);
    // Adds one reminder to the stored list (saved and rescheduled).
    void addDailyReminder(const DailyReminder& reminder);
    void turnOffAllDailyReminders();
    // The weekday is a plain int, so the compiler cannot catch a mix of numberings. Qt counts
    // Monday as 1 up to Sunday as 7, while tm_wday in the C library counts from Sunday as 0, so
    // Sunday is 7 in one and 0 in the other. Check which numbering DailyReminder uses before
    // passing a value.
    void toggleDailyReminderByWeekday(int weekday, bool enabled);
    void scheduleDailyReminders();
    // Posts the day change when the local day of the last check has passed; arms the timer for the next day.
    // The shell calls it when the app becomes active, after the computer wakes and when the time zone
    // changes.
    void checkIfDayChanged();

    // Read through from the active settings profile, falling back to the default profile.
    bool notifyOnSessionPresence() const;
    // This value and its neighbours belong to the settings profile and are not members here. They
    // have no property and no change signal, so a view that shows one has to learn of a change
    // from the profile and ask again.
    int presenceDuration() const;
    bool enableBreakAppBlocker() const;
    int longRestAfterFocusMinute() const;

    // The result depends on the state it finds, so two calls undo each other. Code that needs a
    // definite state should use setPlayBackgroundNoiseOnSession.
    void toggleBackgroundNoise() override;
    // Together with hideTimerView this takes the place of a setter for isTimerExpanded. Each names
    // a definite state, so repeating a call does no harm to the result, unlike a toggle.
    void expandTimerView() override;
    void hideTimerView() override;
    // Loads the stored "showiOSDownloadPopup" (true when never written) and assigns it.
    void getShowiOSDownloadPopup();

    // Window, dock and timer-view operations.
    void displayAlert(const std::optional<AlertType>& alert) override;
    void hideAlert();
    void setSessionWindowManager(std::shared_ptr<SessionWindowManagable> sessionWindowManager);
    // The standard and the minimized form have separate set and save methods, matching
    // WindowPlacementRepositories, which holds one frame for each form. Save the frame of the form
    // being left before setting the other, or its last position is lost. A frame that was never
    // saved reads as the zero frame, so a zero size means nothing stored and not a real window
    // size.
    void setStandardWindowFrame();
    void saveStandardWindowFrame();
    void setMinimizedWindowFrame();
    void saveMinimizedWindowFrame();
    void setMinimizedWindowStyle();
    void setStandardWindowStyle();
    // The repository for this state gives standard when nothing is stored, so a first launch
    // starts in the standard form without a special case.
    SessionWindowState getSessionWindowState();
    void saveSessionWindowState(SessionWindowState state);
    void setWindowFrameToSetting();
    void setWindowFrameFromSetting();
    void setWindowManager(std::shared_ptr<WindowManagable> windowManager) override;
    void activateWindow();
    // Reads the stored preferences again; for the first run, whose defaults are written after the state is
    // made and before anything shows it. Sends no change signals.
    void reloadPreferences() { loadPreferences(); }

    // Applies the stored window level, screen and dock preferences once the main window exists.
    void initializeUIPreference();
    // The handle methods from here to handleToggleFloatingWindow take no argument, so what they
    // should apply has to be in the state before the call. Assign the property first and call the
    // handler second; the other order would apply the old value.
    void handleShowWindowOnTopWhenTimerEnds();
    void handleKeepScreenTurnedOn();
    void handleMinimizeWindow();
    void handleFloatRestWindow();
    void handleHideRestWindow();
    void handleToggleFloatingWindow();
    // This and setWindowLevelToNormal name the level outright, while the handlers above leave the
    // choice to the current state. A later handler call can therefore replace a level that was set
    // here.
    void setWindowLevelToFloat();
    void setWindowLevelToNormal();
    // Shows or hides the dock icon as `showIconOnDock` says; unless `skipFocus`, brings the main window
    // forward 800 ms later.
    void handleToggleIcon(bool skipFocus);

Q_SIGNALS:
    // Each property names one of these signals in its NOTIFY. Types are written with kairu:: in
    // the properties and the signals alike, because moc records type names as text and does not
    // resolve namespaces. With a direct connection a reference argument may refer to the member
    // itself, so a slot that assigns the property also changes what it sees; a queued connection
    // copies the argument.
    void sheetChanged(const std::optional<kairu::SheetType>& value);
    void nestedSheetChanged(const std::optional<kairu::SheetType>& value);
    void mainModalTypeChanged(const std::optional<kairu::MainModalType>& value);
    void runningTimerPopupTypeChanged(const std::optional<kairu::RunningTimerPopupType>& value);
    void modalTypeChanged(const std::optional<kairu::ViewSpecificPopupType>& value);
    void tutorialItemChanged(const kairu::TutorialItems& value);
    // The way to follow the reminders, which have no setter: it carries the full list, so a view
    // can rebuild itself from the argument without asking for the property again.
    void dailyRemindersChanged(const QList<kairu::DailyReminder>& value);
    void askTwiceBeforeClosingAppChanged(bool value);
    void lastLongBreakDateChanged(QDateTime value);
    void shownTutorialItemChanged(const std::optional<kairu::TutorialItemKey>& value);
    void doublePaneWorkingChanged(const kairu::MainMenuSelector& value);
    void sessionContextModelChanged(const std::optional<kairu::SessionContextMenuModel>& value);
    void calendarContextModelChanged(const std::optional<kairu::CalendarContextMenuModel>& value);
    void showFloatingContextChanged(bool value);
    void exportDataParamsChanged(const std::optional<kairu::ExportDataParameter>& value);
    void confirmDeleteSessionChanged(bool value);
    void temporarilyDisableKeyboardShortcutChanged(bool value);
    void anyOverlayViewisShownChanged(bool value);
    void alertChanged(const std::optional<kairu::AlertType>& value);
    void showTaskSuggestionInputChanged(bool value);
    void isUpdateAvailableChanged(bool value);
    void tabBarItemSelectorsChanged(const std::optional<QList<kairu::MainMenuSelector>>& value);
    void showFloatingTabBarItemsChanged(bool value);
    void activeMenuChanged(const kairu::MainMenuSelector& value);
    void settingMenuChanged(const std::optional<kairu::PreferenceMenu>& value);
    void rebuildingDataChanged(bool value);
    void filterRecentNotesByActiveCategoryChanged(bool value);
    void filterRecentNotesFromBreakChanged(bool value);
    void showTaskOnMenuBarChanged(bool value);
    void showCategoryOnMenuBarChanged(bool value);
    void lastOpenTimestampChanged(QDateTime value);
    void showDurationOnMenuBarChanged(bool value);
    void showTotalFocusTimeTodayOnMenubarChanged(bool value);
    void automaticallyFocusOnIntentionFieldWhenChoosingCategoryChanged(bool value);
    void useCalendarDurationWhenStartingSessionFromCalendarChanged(bool value);
    void alwaysShowLiveActivitiesChanged(bool value);
    void showIconOnDockChanged(bool value);
    // The doubled ending is intended: the property name already ends in Change, and the signal
    // adds Changed to it like the others. Shortening it would break the NOTIFY entry and the
    // connections made to it.
    void snapTimerMinuteOnDragChangeChanged(int value);
    void autoStartFocusOnDragEndChanged(bool value);
    void showWindowOnTopWhenTimerEndsChanged(bool value);
    void autoBreakModeChanged(bool value);
    void blockWebsiteOnBreakChanged(bool value);
    void blockAppOnBreakChanged(bool value);
    void defaultCalendarIdentifierChanged(const std::optional<QString>& value);
    void defaultCalendarDurationMinuteChanged(int value);
    void playBackgroundNoiseOnSessionChanged(bool value);
    void sessionWhiteNoiseChanged(const QUrl& value);
    void sessionWhiteNoiseVolumeChanged(float value);
    void sessionEndWhiteNoiseChanged(const QUrl& value);
    void sessionEndWhiteNoiseVolumeChanged(float value);
    void userSelectedDefaultMoodChanged(const kairu::SessionTaskType& value);
    void restWhiteNoiseChanged(const QUrl& value);
    void breakWhiteNoiseVolumeChanged(float value);
    void restEndWhiteNoiseChanged(const QUrl& value);
    void breakEndWhiteNoiseVolumeChanged(float value);
    void syncSessionEventOnUserCalendarChanged(bool value);
    void showUserCalendarChanged(bool value);
    void isTimerExpandedChanged(bool value);
    void tutorialState2Changed(const kairu::TutorialState& value);
    void shownCalendarIdentifiersChanged(const kairu::TutorialState& value);
    void completedAllTutorials2Changed(bool value);
    void showReflectionOnTaskEndChanged(bool value);
    void disableAnimationChanged(bool value);
    void showSuggestionVariantChanged(const kairu::ShowSuggestionVariant& value);
    void whenMacGoesToSleepVariantChanged(const kairu::WhenMacGoesToSleepVariant& value);
    void isMenuDraggingChanged(bool value);
    void windowTrackersChanged(const QList<kairu::WindowTrackerCombination>& value);
    void enableWindowTrackerChanged(bool value);
    void showiOSDownloadPopupChanged(bool value);
    void keepScreenTurnedOnChanged(bool value);
    void minimizeWindowWhenSessionStartsChanged(bool value);
    void keepWindowFloatingOnRestChanged(bool value);
    void keepWindowFloatingChanged(bool value);

private:
    void loadPreferences();
    // The one part of loading that may also write: when the stored list is empty it saves the
    // default reminders. Since loadPreferences calls it, a reload can write them too.
    void loadDailyReminders();
    void applyActiveMenu(const MainMenuSelector& menu);
    // Takes the change as a function over one mutable reminder, so that a caller such as the
    // weekday toggle states just what differs and does not repeat the work around it.
    void editDailyReminders(const std::function<void(DailyReminder&)>& edit);
    // Called by the constructor, and later for the following day after a check. The timer has a
    // single member, so one day change is pending at a time; arming it again replaces the earlier
    // one and does not add a second.
    void armDayChangeTimer();
    // Tips have a store function of their own because loading decodes them with
    // tutorialItemsFromData. What is written has to stay readable for that decoder, so the two
    // must change together.
    void storeTutorialItem();
    // Writes straight into the settings; `accepted` is their answer. When they refuse a value (they log why,
    // once), the member is set back to what a restart would read (`stored`) and announced again, so memory
    // never shows what the settings do not hold.
    template <typename T, typename Signal, typename Stored>
    void keepOrPutBack(bool accepted, T AppState::*member, Signal changed, Stored stored);
    // One body serves the plain flags, as the member and its signal come in as pointers: for
    // autoBreakMode these would be &AppState::m_autoBreakMode and &AppState::autoBreakModeChanged.
    // The compiler accepts any flag with any bool signal, so a mismatched pair would build and
    // announce the wrong property.
    void storeBool(const QString& key, bool AppState::*member, void (AppState::*changed)(bool));
    // Keeps each readable stored rule; a damaged value is remembered to be set aside.
    void loadWindowTrackers();
    // Sets the unreadable rules aside under a key no earlier copy holds; false when they could not be.
    bool setAsideUnreadableWindowTrackers();
    // The member as JSON data under `key`; one that does not encode counts as refused.
    template <typename T, typename Signal>
    void storeJson(const QString& key, T AppState::*member, Signal changed);
    // Saves the member through `repository`. A failed save is logged and the stored value is put back and
    // published again, so memory never shows what a restart would not. True when stored.
    template <typename T, typename Signal>
    bool storeThrough(Repository<T>& repository, T AppState::*member, Signal changed);
    // The same for a sound kept by its file name.
    void storeSoundThrough(Repository<QString>& repository, QUrl AppState::*member,
                           void (AppState::*changed)(const QUrl&));
    // True when saved; otherwise logs why.
    static bool savedOrLogged(const SaveResult& saved);

    std::shared_ptr<SettingModelContainer> m_settingModelContainer;
    std::shared_ptr<MainActorResettable> m_undoResettable;
    std::shared_ptr<UserActivityPaginator> m_userActivityPaginator;
    std::shared_ptr<WindowManagable> m_windowManager;
    std::shared_ptr<SessionWindowManagable> m_sessionWindowManager;
    // This service and the next two have no getter; they are for the use of AppState itself.
    std::shared_ptr<AppNotification> m_appNotification;
    std::shared_ptr<DockPresence> m_dockPresence;
    // The constructor body needs this and m_clock to load the preferences, which works because all
    // members are initialized before that body runs. Do not move the loading into the initializer
    // list: later members would then be overwritten by their own initializers.
    std::shared_ptr<UserDefaults> m_defaults;
    // References cannot be reseated and own nothing, so the clock and the scheduler must live
    // longer than this object.
    const Clock& m_clock;
    Scheduler& m_scheduler;
    DismissSheetGuard m_dismissSheetGuard;
    // Empty until setAnalyticsDateSelector is called, so it has to be tested before use.
    std::shared_ptr<AnalyticsDateSelectable> m_analyticsDateSelector;
    // Members are destroyed in reverse order of declaration, so the delayed steps and this timer
    // go before the managers, the clock reference and the scheduler reference above. Keep them
    // below those members, as their callbacks may use them.
    Cancellable m_dayChangeTimer;
    // Delayed window steps; each call keeps its own, none is cancelled before the object goes.
    std::vector<Cancellable> m_delayedSteps;

    // These optionals need no initializer: a default-constructed optional is empty, which is the
    // wanted state at launch. They are not stored, so an open sheet or popup does not come back
    // after a restart.
    std::optional<kairu::SheetType> m_sheet;
    std::optional<kairu::SheetType> m_nestedSheet;
    std::optional<kairu::MainModalType> m_mainModalType;
    std::optional<kairu::RunningTimerPopupType> m_runningTimerPopupType;
    std::optional<kairu::ViewSpecificPopupType> m_modalType;
    kairu::TutorialItems m_tutorialItem;
    QList<kairu::DailyReminder> m_dailyReminders;
    // For stored preferences the initializers in this list are placeholders that loadPreferences
    // overwrites before the constructor ends. For members that are not stored, such as
    // m_showFloatingContext, they are the real starting values. Changing the default of a stored
    // preference here would therefore have no effect on what the user sees.
    bool m_askTwiceBeforeClosingApp = false;
    QDateTime m_lastLongBreakDate;
    std::optional<kairu::TutorialItemKey> m_shownTutorialItem;
    // This initializer is not used, because the constructor names the member in its initializer
    // list with Scratchpad. To change the starting pane, change it there.
    kairu::MainMenuSelector m_doublePaneWorking = MainMenuSelector::Main();
    std::optional<kairu::SessionContextMenuModel> m_sessionContextModel;
    std::optional<kairu::CalendarContextMenuModel> m_calendarContextModel;
    bool m_showFloatingContext = false;
    std::optional<kairu::ExportDataParameter> m_exportDataParams;
    bool m_confirmDeleteSession = false;
    bool m_temporarilyDisableKeyboardShortcut = false;
    bool m_anyOverlayViewisShown = false;
    std::optional<kairu::AlertType> m_alert;
    bool m_showTaskSuggestionInput = false;
    bool m_isUpdateAvailable = false;
    std::optional<QList<kairu::MainMenuSelector>> m_tabBarItemSelectors;
    bool m_showFloatingTabBarItems = false;
    // Nothing in loadPreferences assigns this, so Main is the menu at launch and a reload does not
    // move the user away from the current one.
    kairu::MainMenuSelector m_activeMenu = MainMenuSelector::Main();
    std::optional<kairu::PreferenceMenu> m_settingMenu;
    bool m_rebuildingData = false;
    bool m_filterRecentNotesByActiveCategory = false;
    bool m_filterRecentNotesFromBreak = false;
    bool m_showTaskOnMenuBar = false;
    bool m_showCategoryOnMenuBar = false;
    QDateTime m_lastOpenTimestamp;
    bool m_showDurationOnMenuBar = false;
    bool m_showTotalFocusTimeTodayOnMenubar = false;
    bool m_automaticallyFocusOnIntentionFieldWhenChoosingCategory = false;
    bool m_useCalendarDurationWhenStartingSessionFromCalendar = false;
    bool m_alwaysShowLiveActivities = false;
    bool m_showIconOnDock = false;
    int m_snapTimerMinuteOnDragChange = 0;
    bool m_autoStartFocusOnDragEnd = false;
    bool m_showWindowOnTopWhenTimerEnds = false;
    bool m_autoBreakMode = false;
    bool m_blockWebsiteOnBreak = false;
    bool m_blockAppOnBreak = false;
    std::optional<QString> m_defaultCalendarIdentifier;
    int m_defaultCalendarDurationMinute = 0;
    bool m_playBackgroundNoiseOnSession = false;
    QUrl m_sessionWhiteNoise;
    float m_sessionWhiteNoiseVolume = 0.0f;
    QUrl m_sessionEndWhiteNoise;
    float m_sessionEndWhiteNoiseVolume = 0.0f;
    // A placeholder like the others, needed because an enum without an initializer would hold an
    // indeterminate value. The stored mood is loaded from BackgroundNoiseRepositories, although it
    // is not a sound.
    kairu::SessionTaskType m_userSelectedDefaultMood = SessionTaskType::partialFocus;
    QUrl m_restWhiteNoise;
    float m_breakWhiteNoiseVolume = 0.0f;
    QUrl m_restEndWhiteNoise;
    float m_breakEndWhiteNoiseVolume = 0.0f;
    bool m_syncSessionEventOnUserCalendar = false;
    bool m_showUserCalendar = false;
    bool m_isTimerExpanded = false;
    kairu::TutorialState m_tutorialState2;
    kairu::TutorialState m_shownCalendarIdentifiers;
    bool m_completedAllTutorials2 = false;
    bool m_showReflectionOnTaskEnd = false;
    bool m_disableAnimation = false;
    kairu::ShowSuggestionVariant m_showSuggestionVariant = ShowSuggestionVariant::All;
    kairu::WhenMacGoesToSleepVariant m_whenMacGoesToSleepVariant = WhenMacGoesToSleepVariant::DoNothing;
    bool m_isMenuDragging = false;
    // Writing this list back alone would drop the rules that could not be read. The original bytes
    // are kept in the next member for that reason, and must be set aside first.
    QList<kairu::WindowTrackerCombination> m_windowTrackers;
    // The stored rules as read when some of them did not, until set aside.
    std::optional<QByteArray> m_unreadableWindowTrackers;
    // Stored apart from the rules, so tracking can be switched off and on again without losing the
    // list.
    bool m_enableWindowTracker = false;
    // Loading sets this to false on purpose instead of reading the stored flag, so that a popup
    // cannot appear before the main window asks for it.
    bool m_showiOSDownloadPopup = false;
    bool m_keepScreenTurnedOn = false;
    // Loaded through a repository and not through PreferenceReader like the flags around it.
    // Reading and saving should stay on the same path, or a replaced repository would be passed
    // over by one of them.
    bool m_minimizeWindowWhenSessionStarts = false;
    bool m_keepWindowFloatingOnRest = false;
    bool m_keepWindowFloating = false;
};

// Defined in the header so that each source file that calls it can instantiate it for its own T.
// The new value must already be in the member, since that is what gets saved. Success emits
// nothing, so the caller announces the new value. Example: the member holds 0.8 and the store 0.5;
// if the save fails, the member returns to 0.5, the signal carries 0.5 and the result is false.
template <typename T, typename Signal>
bool AppState::storeThrough(Repository<T>& repository, T AppState::*member, Signal changed)
{
    // savedOrLogged writes the log entry on failure, so callers that get false need not log it
    // again.
    if (savedOrLogged(repository.save(this->*member)))
        return true;
    // Reads the repository again instead of keeping a copy of the old value, so the member ends up
    // with what the store really holds.
    this->*member = repository.get();
    // Comes after the member is put back, so a slot that reads the property gets the same value as
    // the argument. Q_EMIT expands to nothing; the rest is an ordinary call through the member
    // pointer, which is why the parentheses are needed.
    Q_EMIT(this->*changed)(this->*member);
    return false;
}

} // namespace kairu
