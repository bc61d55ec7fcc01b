/*
 * Builds the whole page in its constructor: two rows, each in a group of its own, one for the
 * colour scheme and one for the animation switch. Each control is given a way to read its value
 * from a service and a way to write it back, and the service's change signal tells it when to
 * catch up.
 */
#include "gui/preferences/SettingDisplayView.h"

#include "app/design/AppTheme.h"
#include "app/preferences/SettingPageBindings.h"
#include "app/settings/appstate/AppState.h"
#include "gui/preferences/AppStateToggle.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingPageColumn.h"
#include "gui/preferences/SettingPicker.h"
#include "gui/preferences/SettingToggle.h"

#include <QVBoxLayout>

namespace kairu {

SettingDisplayView::SettingDisplayView(ui::Animator& animator, AppTheme& appTheme, AppState& appState,
                                       Instrumentable& instr, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingDisplayView"));
    // Choosing a scheme is not reported; the theme service stores it and every window follows.
    auto* theme = new SettingPicker(
        animator,
        DSPicker::Params<KairuTheme>{
            .title = QStringLiteral("$theme"),
            .selection = {[&appTheme] { return appTheme.currentTheme(); },
                          [&appTheme](const KairuTheme& chosen) { appTheme.setCurrentTheme(chosen); }},
            .choices = {KairuTheme::light, KairuTheme::dark, KairuTheme::system},
            .itemFormatter = [](const KairuTheme& choice) { return displayedText(choice); },
            .variant = PickerStyle::Segmented});
    m_theme = theme->picker();
    // A theme changed elsewhere reaches the picker through this signal. The picker is the
    // receiver, so Qt drops the connection when the page is destroyed, though the theme service
    // lives on.
    connect(&appTheme, &AppTheme::currentThemeChanged, m_theme, &DSPicker::sync);

    m_disableAnimation = appStateToggle(
        animator, appTheme, appState, QStringLiteral("$disable_animation"), &AppState::disableAnimation,
        [&appState, &instr](bool disabled) { setDisableAnimationFromSettings(appState, instr, disabled); },
        &AppState::disableAnimationChanged);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SettingPageColumn::spacing);
    // The group needs the whole row; m_theme is only the picker inside it.
    column->addWidget(new SettingGroup(std::nullopt, std::nullopt, {theme}, this));
    column->addWidget(new SettingGroup(std::nullopt, std::nullopt, {m_disableAnimation}, this));
}

} // namespace kairu
