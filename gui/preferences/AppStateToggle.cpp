/*
 * Ties a settings row to one app state switch through member pointers: the getter and the change
 * signal are bound to the app state, while writes go to the caller's function.
 */
#include "gui/preferences/AppStateToggle.h"

#include "app/settings/appstate/AppState.h"
#include "gui/design/DSToggle.h"
#include "gui/preferences/SettingToggle.h"

namespace kairu {

SettingToggle* appStateToggle(ui::Animator& animator, const AppTheme& appTheme, AppState& appState,
                              const QString& title, bool (AppState::*get)() const,
                              std::function<void(bool)> set, void (AppState::*changed)(bool))
{
    // The getter closure holds the app state by reference, so it must outlive the row.
    auto* row = new SettingToggle(animator, appTheme, title, std::nullopt,
                                  {[&appState, get] { return (appState.*get)(); },
                                   [set = std::move(set)](const bool& value) { set(value); }});
    QObject::connect(&appState, changed, row->toggle(), &DSToggle::sync);
    return row;
}

} // namespace kairu
