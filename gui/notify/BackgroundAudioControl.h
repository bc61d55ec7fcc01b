#pragma once

#include "app/model/LocalizedKey.h"
#include "app/notify/types/BackgroundNoise.h"

#include <QWidget>
#include <functional>

namespace kairu {

class AppState;
class AppStateBackgroundNoiseProvider;
class PreferenceLabel;
class SettingAnyItem;
class SettingSlider;

namespace ui {
class Animator;
}

// One background-sound slot in a settings group: a row with the slot's title and its sound's name that opens
// the chooser, and the slot's volume as a slider whose every step is stored at once. Both follow the slot's
// settings while shown, whoever changes them.
class BackgroundAudioControl : public QWidget
{
    Q_OBJECT

public:
    static constexpr double volumeStep = 0.03;

    // Takes ownership of the provider. `action` runs on a click anywhere on the sound's row.
    BackgroundAudioControl(ui::Animator& animator, const LocalizedKey& title,
                           AppStateBackgroundNoiseProvider* backgroundNoiseProvider,
                           std::function<void()> action, QWidget* parent = nullptr);

    // The control of `slot`, titled with the slot's name, whose row opens the slot's sound chooser.
    static BackgroundAudioControl* forSlot(ui::Animator& animator, AppState& appState, BackgroundNoise slot,
                                           QWidget* parent = nullptr);

    AppStateBackgroundNoiseProvider& backgroundNoiseProvider() const { return *m_provider; }
    SettingAnyItem* soundRow() const { return m_soundRow; }
    SettingSlider* volumeRow() const { return m_volumeRow; }
    // The sound's name as the row shows it.
    QString soundName() const;

private:
    AppStateBackgroundNoiseProvider* m_provider;
    PreferenceLabel* m_soundName;
    SettingAnyItem* m_soundRow;
    SettingSlider* m_volumeRow;
};

} // namespace kairu
