/*
 * Builds a column with the background sound switch on top and one control for each BackgroundNoise
 * case below it. The switch reads the app state through one closure and writes through another,
 * and the app state's change signal syncs it in return. The page keeps no copy of the setting,
 * only pointers to its controls.
 */
#include "gui/notify/SettingBackgroundAudioView.h"

#include "app/notify/BackgroundSoundSwitch.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/DSToggle.h"
#include "gui/notify/BackgroundAudioControl.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingToggle.h"

#include <QVBoxLayout>

namespace kairu {

SettingBackgroundAudioView::SettingBackgroundAudioView(ui::Animator& animator, const AppTheme& appTheme,
                                                       AppState& appState, Instrumentable& instr,
                                                       QWidget* parent)
    : QWidget(parent)
{
    m_toggle = new SettingToggle(animator, appTheme, QStringLiteral("$background_sound"), std::nullopt,
                                 {[&appState] { return appState.playBackgroundNoiseOnSession(); },
                                  [&appState, &instr](const bool& enabled) {
                                      setBackgroundSoundFromSettings(appState, instr, enabled);
                                  }});
    // Brings in changes made outside this page; the row's own closures only serve its reads and
    // writes.
    connect(&appState, &AppState::playBackgroundNoiseOnSessionChanged, m_toggle->toggle(), &DSToggle::sync);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(
        new SettingGroup(std::nullopt, QStringLiteral("$play_background_sound_details"), {m_toggle}, this));
    // The enum's case order sets both the position in the column and the index in m_controls, so
    // the two must be filled in the same pass.
    for (const BackgroundNoise slot : enumAllCases<BackgroundNoise>()) {
        m_controls << BackgroundAudioControl::forSlot(animator, appState, slot, this);
        column->addWidget(m_controls.last());
    }
}

} // namespace kairu
