#pragma once

#include "app/model/session/SessionTaskType.h"
#include "app/settings/ShowSuggestionVariant.h"
#include "app/settings/WhenMacGoesToSleepVariant.h"

#include <QList>
#include <QString>

namespace kairu {

class AppState;
class Instrumentable;
class LoginItem;
class ToastManagable;

// What the General, Menu bar and Window pages write beyond a plain setter: each reported change sends its
// usage event in the order the pages have always sent it, and the export request the General page raises.

// The choices of the General page's pickers, in the order shown.
QList<int> dailyStreakTargetChoices();
QList<ShowSuggestionVariant> showSuggestionChoices();
QList<SessionTaskType> defaultMoodChoices();
QList<WhenMacGoesToSleepVariant> whenMacGoesToSleepChoices();
// The text a default-mood choice shows: the type's label without its arrow.
QString defaultMoodLabel(SessionTaskType type);

// "SetBreakAutoStart" first, then the setting.
void setBreakAutoStartFromSettings(AppState& appState, Instrumentable& instr, bool enabled);
// The setting first, then "SetReflectionPrompt".
void setReflectionPromptFromSettings(AppState& appState, Instrumentable& instr, bool enabled);
// The setting first, then "MacosGoesToSleepSettings" with the case name.
void setWhenMacGoesToSleepFromSettings(AppState& appState, Instrumentable& instr,
                                       WhenMacGoesToSleepVariant variant);
// The setting first, then "SetMinimizeWindowWhenSessionStarts".
void setMinimizeWindowFromSettings(AppState& appState, Instrumentable& instr, bool enabled);

// Starts the app at login, or no longer; a change that fails leaves the state as it was and says why in a
// toast.
void setLaunchAtLoginFromSettings(LoginItem& loginItem, ToastManagable& toasts, bool enabled);

// Asks the main window for the export menu over every recorded session.
void requestExportFromSettings(AppState& appState);

// The setting first, then "SetAnimation".
void setDisableAnimationFromSettings(AppState& appState, Instrumentable& instr, bool disabled);

} // namespace kairu
