/*
 * Provides the picker choices of the settings pages and the setters that do more than store a
 * value. Most setters pair a write to the app state with a usage event, and the order of the two
 * differs between them, so it must be kept when one is edited. The login setter works on the login
 * item instead and speaks up only on failure, and the export function merely places a request in
 * the app state.
 */
#include "app/preferences/SettingPageBindings.h"

#include "app/design/types/ToastManagable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/preferences/types/ExportDataParameter.h"
#include "app/settings/appstate/AppState.h"
#include "platform/autostart/LoginItem.h"

namespace kairu {

namespace {

// Keeps the property name in one place, so the on/off events that use it share the same key.
QVariantMap enabledProperty(bool enabled)
{
    return {{QStringLiteral("enabled"), enabled}};
}

} // namespace

QList<int> dailyStreakTargetChoices()
{
    QList<int> choices;
    // Both ends are included, which gives 16 choices from 0 to 15.
    for (int target = 0; target <= 15; ++target)
        choices << target;
    return choices;
}

QList<ShowSuggestionVariant> showSuggestionChoices()
{
    return {ShowSuggestionVariant::All, ShowSuggestionVariant::ActiveProject, ShowSuggestionVariant::None};
}

QList<SessionTaskType> defaultMoodChoices()
{
    return {SessionTaskType::endEarly, SessionTaskType::partialFocus, SessionTaskType::fullFocus};
}

QList<WhenMacGoesToSleepVariant> whenMacGoesToSleepChoices()
{
    return {WhenMacGoesToSleepVariant::DoNothing, WhenMacGoesToSleepVariant::AbandonSession,
            WhenMacGoesToSleepVariant::FinishSession};
}

QString defaultMoodLabel(SessionTaskType type)
{
    // Without the arrow the label's placeholder is empty, which leaves a space behind.
    return toLabel(type, false).text().trimmed();
}

void setBreakAutoStartFromSettings(AppState& appState, Instrumentable& instr, bool enabled)
{
    // Sent before the store, so the app state still holds the old mode while track runs. The other
    // setters that report an event store first.
    instr.track(UsageInstrumentation::EventName::SetBreakAutoStart, enabledProperty(enabled));
    appState.setAutoBreakMode(enabled);
}

void setReflectionPromptFromSettings(AppState& appState, Instrumentable& instr, bool enabled)
{
    appState.setShowReflectionOnTaskEnd(enabled);
    instr.track(UsageInstrumentation::EventName::SetReflectionPrompt, enabledProperty(enabled));
}

void setWhenMacGoesToSleepFromSettings(AppState& appState, Instrumentable& instr,
                                       WhenMacGoesToSleepVariant variant)
{
    appState.setWhenMacGoesToSleepVariant(variant);
    // The variant travels as its text rather than as a number, so reordering the enumeration does
    // not by itself change what is reported.
    instr.track(UsageInstrumentation::EventName::MacosGoesToSleepSettings,
                QVariantMap{{QStringLiteral("variant"), toString(variant)}});
}

void setMinimizeWindowFromSettings(AppState& appState, Instrumentable& instr, bool enabled)
{
    appState.setMinimizeWindowWhenSessionStarts(enabled);
    instr.track(UsageInstrumentation::EventName::SetMinimizeWindowWhenSessionStarts,
                enabledProperty(enabled));
}

void setLaunchAtLoginFromSettings(LoginItem& loginItem, ToastManagable& toasts, bool enabled)
{
    const tl::expected<void, QString> result = loginItem.setEnabled(enabled);
    // Success stays silent. On failure the error string becomes the toast's text as it is, so it
    // has to be readable to the user.
    if (!result)
        toasts.add(ToastMessage{std::nullopt, DisplayText(result.error()), {}});
}

void requestExportFromSettings(AppState& appState)
{
    // No file is written here: setting the parameters raises the request, and the source value
    // records that it came from the General page's button.
    appState.setExportDataParams(
        ExportDataParameter{UsageInstrumentation::Source::SettingGeneralViewButton, {}});
}

void setDisableAnimationFromSettings(AppState& appState, Instrumentable& instr, bool disabled)
{
    appState.setDisableAnimation(disabled);
    instr.track(UsageInstrumentation::EventName::SetAnimation, enabledProperty(disabled));
}

} // namespace kairu
