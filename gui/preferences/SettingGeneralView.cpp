/*
 * Builds the settings rows in one constructor and lays them out in groups down a single column.
 * Most rows pair a getter and a setter on AppState with the signal that announces a change, so a
 * control need not be the only writer of its setting. The streak target is tied to the session
 * machine and the login switch to the login item in the same way. The snap interval differs: its
 * text lives in the page, and AppState gets only the values the field reports.
 */
#include "gui/preferences/SettingGeneralView.h"

#include "app/design/TextFieldInteger.h"
#include "app/design/types/ToastQueue.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/preferences/SettingPageBindings.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/DSToggle.h"
#include "gui/preferences/AppStateToggle.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingPageColumn.h"
#include "gui/preferences/SettingPicker.h"
#include "gui/preferences/SettingTextFieldInteger.h"
#include "gui/preferences/SettingToggle.h"
#include "platform/autostart/LoginItem.h"

#include <QVBoxLayout>

namespace kairu {

namespace {

// In minutes, and inside the 1 to 30 range given to the field below; keep it so if either changes.
constexpr int snapDefault = 5;

// A picker row over a setting that `changed` announces, so a change made elsewhere moves it too.
template <typename Choice, typename Sender, typename Signal>
SettingPicker* picker(ui::Animator& animator, const QString& title, ui::Binding<Choice> selection,
                      const QList<Choice>& choices, std::function<QString(const Choice&)> label,
                      const Sender& sender, Signal changed)
{
    auto* row = new SettingPicker(animator, DSPicker::Params<Choice>{.title = title,
                                                                     .selection = std::move(selection),
                                                                     .choices = choices,
                                                                     .itemFormatter = std::move(label)});
    // The picker is the receiver, so the connection ends with it, while the sender outlives the
    // page.
    QObject::connect(&sender, changed, row->picker(), &DSPicker::sync);
    return row;
}

} // namespace

SettingGeneralView::SettingGeneralView(const Services& s, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingGeneralView"));
    // The lambdas below run long after this constructor has returned, when `s` may be gone. They
    // capture these references, which name the services themselves, and those outlive the page;
    // capturing `s` by reference would leave them dangling.
    AppState& appState = s.appState;
    SessionMachineService& machine = s.sessionMachine;
    Instrumentable& instr = s.instr;

    // The choice type is spelled out because the compiler cannot deduce it from a lambda passed as
    // a std::function. This value belongs to the session machine, so the getter, the setter and
    // the signal all go there instead of to AppState.
    SettingPicker* streak = picker<int>(
        s.animator, QStringLiteral("$daily_streak_target"),
        {[&machine] { return int(machine.dailyStreakTarget()); },
         [&machine](const int& target) { machine.setDailyStreakTarget(target); }},
        dailyStreakTargetChoices(), [](const int& target) { return QString::number(target); }, machine,
        &SessionMachineService::dailyStreakTargetChanged);
    m_streakTarget = streak->picker();

    SettingPicker* suggestions = picker<ShowSuggestionVariant>(
        s.animator, QStringLiteral("$show_intention_suggestions_by"),
        {[&appState] { return appState.showSuggestionVariant(); },
         [&appState](const ShowSuggestionVariant& v) { appState.setShowSuggestionVariant(v); }},
        showSuggestionChoices(), [](const ShowSuggestionVariant& v) { return displayedString(v); }, appState,
        &AppState::showSuggestionVariantChanged);
    m_suggestions = suggestions->picker();
    // This setter goes straight to AppState, while those for automatic breaks, the reflection
    // prompt and sleep go through helpers that also take the instrumentation object.
    m_focusIntention = appStateToggle(
        s.animator, s.appTheme, appState, QStringLiteral("$focus_intention_field_on_category_change"),
        &AppState::automaticallyFocusOnIntentionFieldWhenChoosingCategory,
        [&appState](bool on) { appState.setAutomaticallyFocusOnIntentionFieldWhenChoosingCategory(on); },
        &AppState::automaticallyFocusOnIntentionFieldWhenChoosingCategoryChanged);

    // The page is built each time it is shown, so the field opens with the stored interval.
    m_timerScrubbing = QString::number(appState.snapTimerMinuteOnDragChange());
    DSTextFieldInteger::Params snap;
    snap.title = QStringLiteral("$snap_timer_interval_min");
    snap.placeholder = QStringLiteral("$minute");
    // Typing changes only the page's own copy of the text, so a half-typed number does not reach
    // the setting by this path. The copy is filled before the field is built, because the field
    // reads its text through this getter.
    snap.text = {[this] { return m_timerScrubbing; },
                 [this](const QString& text) { m_timerScrubbing = text; }};
    // The field reports a qint64 and the setting takes an int, hence the cast; every value from 1
    // to 30 fits both.
    snap.integerParams = {
        .rangeBetween = {1, 30},
        .onValueChange =
            [&appState](qint64 minutes) { appState.setSnapTimerMinuteOnDragChange(int(minutes)); },
        .defaultValue = snapDefault};
    // The parameters are moved into the field, so `snap` must not be read after this.
    m_snapInterval = new SettingTextFieldInteger(s.animator, std::move(snap), s.toastQueue);
    m_autoStartFocus = appStateToggle(
        s.animator, s.appTheme, appState, QStringLiteral("$snap_auto_start_focus"),
        &AppState::autoStartFocusOnDragEnd, [&appState](bool on) { appState.setAutoStartFocusOnDragEnd(on); },
        &AppState::autoStartFocusOnDragEndChanged);

    m_breakAutoStart = appStateToggle(
        s.animator, s.appTheme, appState, QStringLiteral("$start_break_automatically"),
        &AppState::autoBreakMode,
        [&appState, &instr](bool on) { setBreakAutoStartFromSettings(appState, instr, on); },
        &AppState::autoBreakModeChanged);

    SettingPicker* mood = picker<SessionTaskType>(
        s.animator, QStringLiteral("$default_reflection_mood"),
        {[&appState] { return appState.userSelectedDefaultMood(); },
         [&appState](const SessionTaskType& type) { appState.setUserSelectedDefaultMood(type); }},
        defaultMoodChoices(), [](const SessionTaskType& type) { return defaultMoodLabel(type); }, appState,
        &AppState::userSelectedDefaultMoodChanged);
    m_defaultMood = mood->picker();
    m_reflection = appStateToggle(
        s.animator, s.appTheme, appState, QStringLiteral("$ask_for_reflection"),
        &AppState::showReflectionOnTaskEnd,
        [&appState, &instr](bool on) { setReflectionPromptFromSettings(appState, instr, on); },
        &AppState::showReflectionOnTaskEndChanged);

    SettingPicker* sleep = picker<WhenMacGoesToSleepVariant>(
        s.animator, QStringLiteral("$when_mac_goes_to_sleep"),
        {[&appState] { return appState.whenMacGoesToSleepVariant(); },
         [&appState, &instr](const WhenMacGoesToSleepVariant& v) {
             setWhenMacGoesToSleepFromSettings(appState, instr, v);
         }},
        whenMacGoesToSleepChoices(), [](const WhenMacGoesToSleepVariant& v) { return displayedString(v); },
        appState, &AppState::whenMacGoesToSleepVariantChanged);
    m_sleep = sleep->picker();

    LoginItem& loginItem = s.loginItem;
    ToastQueue& toasts = s.toastQueue;
    // The value lives in the login item, not in AppState, so this switch is built directly and its
    // signal connected by hand. The setter also takes the toast queue, where a failed change is
    // told.
    m_launchAtLogin = new SettingToggle(
        s.animator, s.appTheme, QStringLiteral("$launch_at_login"), std::nullopt,
        {[&loginItem] { return loginItem.isEnabled(); },
         [&loginItem, &toasts](const bool& on) { setLaunchAtLoginFromSettings(loginItem, toasts, on); }});
    // When the login item announces a change, the switch reads isEnabled() again, so it shows the
    // real state and not just the last click.
    connect(&loginItem, &LoginItem::enabledChanged, m_launchAtLogin->toggle(), &DSToggle::sync);

    // A button has no value to show, so it needs neither a getter nor a change signal.
    m_export = new SettingButton(s.animator, s.appTheme, DisplayText(QStringLiteral("$export_data")),
                                 SettingButton::Variant::Secondary, false,
                                 [&appState] { requestExportFromSettings(appState); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SettingPageColumn::spacing);
    // Rows were created without this page as their parent; the group takes ownership of them. The
    // order of the calls below is the order on the page.
    const auto group = [this](const std::optional<DisplayText>& title,
                              const std::optional<DisplayText>& subtitle, const QList<QWidget*>& rows) {
        return new SettingGroup(title, subtitle, rows, this);
    };
    column->addWidget(group(std::nullopt, std::nullopt, {streak}));
    column->addWidget(
        group(DisplayText(QStringLiteral("$intention")), std::nullopt, {suggestions, m_focusIntention}));
    column->addWidget(group(DisplayText(QStringLiteral("$timer_scrubbing")),
                            DisplayText(QStringLiteral("$snap_timer_interval_min_details")),
                            {m_snapInterval, m_autoStartFocus}));
    column->addWidget(group(std::nullopt, std::nullopt, {m_breakAutoStart}));
    column->addWidget(group(std::nullopt, std::nullopt, {mood, m_reflection}));
    column->addWidget(group(std::nullopt, std::nullopt, {sleep}));
    column->addWidget(group(std::nullopt, std::nullopt, {m_launchAtLogin}));
    column->addWidget(group(std::nullopt, std::nullopt, {m_export}));
}

} // namespace kairu
