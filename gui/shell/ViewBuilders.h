#pragma once

#include "app/analytics/types/AnalyticsSummary.h"
#include "app/analytics/types/IntentionData.h"
#include "app/analytics/types/ProgressChart.h"
#include "app/calendar/types/CalendarContextMenuModel.h"
#include "app/calendar/types/SessionContextMenuModel.h"
#include "app/main/types/MainModalParams.h"
#include "app/main/types/SheetType.h"
#include "app/model/session/SessionTaskType.h"
#include "app/notify/types/BackgroundNoise.h"
#include "app/preferences/types/ExportDataParameter.h"
#include "gui/design/ModalPresenter.h"
#include "gui/shell/ViewBuilder.h"
#include "gui/shell/ViewBuilderArgs.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace kairu {

class ActivityMenu;
class ReflectionViewModel;
struct ProfileDetailViewParams;

// How the screens of the main window build the views that the feature libraries own, so the main window's
// library links none of theirs. One builder per view, registered by the composition root; a view whose
// builder is missing shows empty.
struct ViewBuilders
{
    // Sheet contents, by the sheet's payload.
    ViewBuilder<const SheetType::AddSessionManually&> addSessionForm{QStringLiteral("AddSessionForm")};
    ViewBuilder<const SheetType::EditSession&> editSessionForm{QStringLiteral("EditSessionForm")};
    ViewBuilder<const SheetType::AddCalendar&> addCalendarEvent{QStringLiteral("AddOrEditCalendar.Add")};
    ViewBuilder<const SheetType::EditCalendar&> editCalendarEvent{QStringLiteral("AddOrEditCalendar.Edit")};
    ViewBuilder<const SheetType::ProjectList&> projectList{QStringLiteral("ProjectList")};
    ViewBuilder<const SheetType::ProfileDetail&> profileDetail{QStringLiteral("SettingProfileDetailView")};
    // The profile editor's blocker pages, over the editor's working overrides.
    ViewBuilder<const ProfileDetailViewParams&> settingWebBlocker{QStringLiteral("SettingWebBlockerView")};
    ViewBuilder<const ProfileDetailViewParams&> sessionAppBlocker{QStringLiteral("SessionAppBlockerView")};

    // Main modal contents, by the modal's payload. The start-date picker also gets the modal's binding, so it
    // can close the modal itself by writing nothing into it.
    ViewBuilder<const ShowStartDatePickerParams&, ModalBinding<std::optional<MainModalType>>> startDatePicker{
        QStringLiteral("StartDatePicker")};
    ViewBuilder<const EditDateiOSParams&> datePicker{QStringLiteral("DatePickerModal")};
    ViewBuilder<const EditDurationiOSParams&> durationPicker{QStringLiteral("DurationModal")};
    ViewBuilder<BackgroundNoise> backgroundSoundList{QStringLiteral("BackgroundSoundList")};
    ViewBuilder<> analyticsFilter{QStringLiteral("AnalyticsFilter")};
    // Calls its argument when the user confirms.
    ViewBuilder<std::function<void()>> workingViewQuickSetting{QStringLiteral("WorkingViewQuickSetting")};

    // Pages of the main window.
    ViewBuilder<> todoList{QStringLiteral("TodoListView")};
    ViewBuilder<> calendarDay{QStringLiteral("CalendarDayView")};
    ViewBuilder<> analytics{QStringLiteral("AnalyticsView")};
    ViewBuilder<> tutorial{QStringLiteral("TutorialView")};
    ViewBuilder<> account{QStringLiteral("UserView")};
    // The settings screen's account page.
    ViewBuilder<> accountSettings{QStringLiteral("LoginViewContainer")};
    // The onboarding's account step, with the step's two ways out: the end of the onboarding, and back.
    ViewBuilder<std::function<void()>, std::function<void()>> onboardingLogin{
        QStringLiteral("LoginViewContainer.onboarding")};
    ViewBuilder<> settings{QStringLiteral("SettingsView")};
    // The settings screen's pages, each registered by the library that owns it.
    ViewBuilder<> settingBackgroundAudio{QStringLiteral("SettingBackgroundAudioView")};
    ViewBuilder<> settingGeneral{QStringLiteral("SettingGeneralView")};
    ViewBuilder<> settingNotification{QStringLiteral("SettingNotificationView")};
    ViewBuilder<> settingCalendar{QStringLiteral("SettingCalendarView")};
    ViewBuilder<> settingMenubar{QStringLiteral("SettingsMenubarView")};
    ViewBuilder<> settingWindow{QStringLiteral("SettingWindow")};
    ViewBuilder<> settingSlackBlocker{QStringLiteral("SettingSlackBlockerView")};
    ViewBuilder<> settingAppleShortcut{QStringLiteral("SettingAutomationView.AppleShortcut")};
    ViewBuilder<> settingAppleScript{QStringLiteral("SettingAutomationView.Applescript")};
    ViewBuilder<> settingDisplay{QStringLiteral("SettingDisplayView")};
    ViewBuilder<> settingLanguage{QStringLiteral("SettingLanguageView")};
    ViewBuilder<> settingKeyboardShortcut{QStringLiteral("SettingKeyboardShortcutView")};
    ViewBuilder<> settingSupport{QStringLiteral("SupportListView")};
    ViewBuilder<> settingDeveloperMode{QStringLiteral("SettingDeveloperModeView")};
    // The two pages that frame themselves; the profile list gets its example keys.
    ViewBuilder<> settingWindowTracker{QStringLiteral("SettingWindowTracker")};
    ViewBuilder<const QStringList&> settingProfile{QStringLiteral("SettingProfileView")};
    // The session pages' own selection, which the pane's compact menu writes, and whether the window shows
    // two panes.
    ViewBuilder<ActivityMenu&, bool> scratchpad{QStringLiteral("ScratchpadView")};
    // The day calendar as a pane of the timer screens: projected sessions shown, no date picker. Gets
    // whether the window shows two panes.
    ViewBuilder<bool> tempCalDay{QStringLiteral("TempCalDay")};
    // The form after a focus session, over the one reflection model.
    ViewBuilder<ReflectionViewModel&> reflection{QStringLiteral("ReflectionView")};
    // The connection state at the window's top-leading corner.
    ViewBuilder<> syncIndicator{QStringLiteral("SyncIndicator")};

    // Window-wide presentations that the app state raises.
    ViewBuilder<const SessionContextMenuModel&> sessionContextMenu{QStringLiteral("NewSessionContextMenu")};
    ViewBuilder<const CalendarContextMenuModel&> calendarContextMenu{
        QStringLiteral("NewCalendarContextMenu")};
    ViewBuilder<> floatingAddContext{QStringLiteral("FloatingAddContext")};
    ViewBuilder<const ExportDataParameter&> exportDataMenu{QStringLiteral("ExportDataMenu")};
    ViewBuilder<> iOSDownloadView{QStringLiteral("ShowiOSDownloadView")};
    // The onboarding pages after the survey, each with what its end does.
    ViewBuilder<std::function<void()>> onboardingNotification{QStringLiteral("OnboardingNotificationView")};
    ViewBuilder<std::function<void()>> onboardingReminder{QStringLiteral("OnboardingReminderView")};
    // The onboarding survey, shown over the window while the session is in the onboarding.
    ViewBuilder<> onboardingSurvey{QStringLiteral("OnboardingViewContainer")};

    // Parts of the timer screens.
    ViewBuilder<> activityTaskProvider{QStringLiteral("ActivityTaskProvider")};
    // The running todo's row at the head of the timer screens and in the mini player.
    ViewBuilder<const TodoActiveSessionArgs&> todoActiveSessionView{QStringLiteral("TodoActiveSessionView")};
    ViewBuilder<const DeadlinePillArgs&> deadlinePill{QStringLiteral("DeadlinePill")};
    // The mini player's notes button with its popover.
    ViewBuilder<const ScratchpadMiniArgs&> scratchpadMini{QStringLiteral("ScratchpadMiniViewContainer")};
    // A sound slot's name, sound and volume, whose row opens the slot's chooser: the quick panel's sound row.
    ViewBuilder<BackgroundNoise> backgroundAudioControl{QStringLiteral("BackgroundAudioControl")};
    ViewBuilder<const PickerItemArgs&> pickerItem{QStringLiteral("PickerItem")};
    ViewBuilder<const TaskSuggestionInputArgs&> taskSuggestionInput{QStringLiteral("TaskSuggestionInput")};
    ViewBuilder<const ProjectTagItemWithKeyboardShortcutArgs&> projectTagItemWithKeyboardShortcut{
        QStringLiteral("ProjectTagItemWithKeyboardShortcut")};
    ViewBuilder<const MiniPlayerProjectTypeaheadArgs&> miniPlayerProjectTypeahead{
        QStringLiteral("MiniPlayerProjectTypeahead")};

    // Parts of a period's timeline screen, which the analytics screens embed. The overview pill also gets
    // whether it compares with the previous period.
    ViewBuilder<const AnalyticsSummary&, bool> overviewPill{QStringLiteral("OverviewPill")};
    ViewBuilder<const TotalFocusPillArgs&> totalFocusPill{QStringLiteral("TotalFocusPill")};
    ViewBuilder<const QList<ProgressChart>&> progressChartDistribution{
        QStringLiteral("ProgressChartDistribution")};
    ViewBuilder<const QList<IntentionData>&> intentionChart{QStringLiteral("IntentionChart")};

    // The developer editors over the shared stores: the developer page reveals the flag editor; no screen
    // shows the experiment editor.
    ViewBuilder<> featureFlagManager{QStringLiteral("FeatureFlagManagerView")};
    ViewBuilder<> experimentManager{QStringLiteral("ExperimentManagerView")};

    // Parts of the session forms: the mood row's picker over the form's mood.
    ViewBuilder<ui::Binding<SessionTaskType>> moodEmojiPicker{QStringLiteral("MoodEmojiPicker")};
};

} // namespace kairu
