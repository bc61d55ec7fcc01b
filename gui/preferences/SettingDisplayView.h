#pragma once

#include <QWidget>

namespace kairu {

class AppState;
class AppTheme;
class DSPicker;
class Instrumentable;
class SettingToggle;

namespace ui {
class Animator;
}

// The Display page: the colour scheme (light, dark or the desktop's) and the switch that turns the app's
// animations off. Both take effect at once and are kept by their services.
class SettingDisplayView final : public QWidget
{
    Q_OBJECT

public:
    // Everything given outlives the page.
    SettingDisplayView(ui::Animator& animator, AppTheme& appTheme, AppState& appState, Instrumentable& instr,
                       QWidget* parent = nullptr);

    // Light, Dark, System, side by side.
    DSPicker* theme() const { return m_theme; }
    SettingToggle* disableAnimation() const { return m_disableAnimation; }

private:
    DSPicker* m_theme;
    SettingToggle* m_disableAnimation;
};

} // namespace kairu
