#pragma once

#include <QWidget>

namespace kairu {

class AppState;
class AppTheme;
class Instrumentable;
class SettingToggle;

namespace ui {
class Animator;
}

// The Window page: how the main window behaves around sessions (on top, minimised at a start, shown when a
// timer ends, on top during breaks) and whether quitting asks first. The break-time switch cannot be changed
// while the window stays on top anyway.
class SettingWindow final : public QWidget
{
    Q_OBJECT

public:
    // Everything given outlives the page.
    SettingWindow(ui::Animator& animator, const AppTheme& appTheme, AppState& appState, Instrumentable& instr,
                  QWidget* parent = nullptr);

    SettingToggle* keepOnTop() const { return m_keepOnTop; }
    SettingToggle* minimizeOnStart() const { return m_minimizeOnStart; }
    SettingToggle* showOnTopWhenTimerEnds() const { return m_showOnTop; }
    SettingToggle* keepOnTopOnBreak() const { return m_keepOnTopOnBreak; }
    SettingToggle* askTwiceBeforeQuitting() const { return m_askTwice; }

private:
    SettingToggle* m_keepOnTop;
    SettingToggle* m_minimizeOnStart;
    SettingToggle* m_showOnTop;
    SettingToggle* m_keepOnTopOnBreak;
    SettingToggle* m_askTwice;
};

} // namespace kairu
