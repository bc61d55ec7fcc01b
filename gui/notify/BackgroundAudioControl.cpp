/*
 * Pairs a row naming the current sound with a volume slider, both fed by one noise provider. A
 * click on the sound row runs the caller's action, while the slider writes its volume straight to
 * the provider. The provider's change signal then refreshes both rows in place. forSlot() wires
 * this up for one slot, with an action that asks the app state to open the sound chooser.
 */
#include "gui/notify/BackgroundAudioControl.h"

#include "app/design/Palette.h"
#include "app/main/types/MainModalType.h"
#include "app/notify/AppStateBackgroundNoiseProvider.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/Tappable.h"
#include "gui/preferences/PreferenceLabel.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingSlider.h"

#include <QVBoxLayout>
#include <algorithm>

namespace kairu {

BackgroundAudioControl::BackgroundAudioControl(ui::Animator& animator, const LocalizedKey& title,
                                               AppStateBackgroundNoiseProvider* backgroundNoiseProvider,
                                               std::function<void()> action, QWidget* parent)
    : QWidget(parent), m_provider(backgroundNoiseProvider)
{
    // The control takes ownership here, so the caller may pass a provider without a parent, as
    // forSlot() does, and must not delete it.
    m_provider->setParent(this);
    // A file name is shown as it is, never looked up.
    m_soundName = new PreferenceLabel(DisplayText::verbatim(m_provider->displayedName()), DSBlack(),
                                      ui::TextAlignment::trailing);
    m_soundRow = new SettingAnyItem(animator, {.title = DisplayText(title),
                                               .trailingView = m_soundName,
                                               .itemType = SettingItemType::Modal,
                                               .withHover = false});
    sheetTappable(m_soundRow, std::move(action));
    AppStateBackgroundNoiseProvider* provider = m_provider;
    m_volumeRow = new SettingSlider(
        animator, QStringLiteral("$volume"),
        {[provider] { return double(provider->volume()); },
         [provider](const double& volume) { provider->setVolume(float(std::clamp(volume, 0.0, 1.0))); }},
        0.0, 1.0, volumeStep);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SettingGroup(std::nullopt, std::nullopt, {m_soundRow, m_volumeRow}, this));

    // Updates the existing label and slider instead of building new rows, so the slider widget
    // survives a change that arrives while it is in use.
    connect(m_provider, &AppStateBackgroundNoiseProvider::changed, this, [this] {
        m_soundName->setText(m_provider->displayedName());
        m_volumeRow->sync();
    });
}

BackgroundAudioControl* BackgroundAudioControl::forSlot(ui::Animator& animator, AppState& appState,
                                                        BackgroundNoise slot, QWidget* parent)
{
    return new BackgroundAudioControl(
        animator, stringTitle(slot), new AppStateBackgroundNoiseProvider(slot, appState),
        [&appState, slot] { appState.setMainPopUp(MainModalType::ChangeBackgroundSoundSource(slot)); },
        parent);
}

QString BackgroundAudioControl::soundName() const
{
    return m_soundName->text();
}

} // namespace kairu
