/*
 * Turns one flip of the settings switch into a tracked event and a stored setting; nothing
 * compares with the old value, so a repeated `true` is tracked again.
 */
#include "app/notify/BackgroundSoundSwitch.h"

#include "app/growth/types/Instrumentable.h"
#include "app/settings/appstate/AppState.h"

namespace kairu {

void setBackgroundSoundFromSettings(AppState& appState, Instrumentable& instr, bool enabled)
{
    using namespace UsageInstrumentation;
    instr.track(EventName::SetBackgroundSound,
                {{QStringLiteral("source"), toString(Source::SettingViewBackgroundSoundToggleButton)},
                 {QStringLiteral("enabled"), enabled}});
    appState.setPlayBackgroundNoiseOnSession(enabled);
}

} // namespace kairu
