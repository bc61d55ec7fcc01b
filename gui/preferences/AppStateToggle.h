#pragma once

#include <QString>
#include <functional>

namespace kairu {

class AppState;
class AppTheme;
class SettingToggle;

namespace ui {
class Animator;
}

// A toggle row over one of the app state's switches: it reads `get`, writes through `set` and follows
// `changed`, so a change made elsewhere moves it too.
SettingToggle* appStateToggle(ui::Animator& animator, const AppTheme& appTheme, AppState& appState,
                              const QString& title, bool (AppState::*get)() const,
                              std::function<void(bool)> set, void (AppState::*changed)(bool));

} // namespace kairu
