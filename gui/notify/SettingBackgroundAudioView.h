#pragma once

#include "app/notify/types/BackgroundNoise.h"

#include <QList>
#include <QWidget>

namespace kairu {

class AppState;
class AppTheme;
class BackgroundAudioControl;
class Instrumentable;
class SettingToggle;

namespace ui {
class Animator;
}

// The settings page of the background sounds: the switch that turns them on and off (its flip is recorded
// before the setting is written), then each slot's sound and volume in slot order, each opening its chooser.
class SettingBackgroundAudioView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int spacing = 40; // as between a page's groups

    // Everything given outlives the page.
    SettingBackgroundAudioView(ui::Animator& animator, const AppTheme& appTheme, AppState& appState,
                               Instrumentable& instr, QWidget* parent = nullptr);

    SettingToggle* backgroundSoundToggle() const { return m_toggle; }
    // One per slot, in slot order.
    const QList<BackgroundAudioControl*>& controls() const { return m_controls; }

private:
    SettingToggle* m_toggle;
    QList<BackgroundAudioControl*> m_controls;
};

} // namespace kairu
