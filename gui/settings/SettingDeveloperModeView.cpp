/*
 * Lays out the developer actions as groups of buttons over a model that the page creates from the
 * context's services. Presses and taps go to the model, and its signals come back to change the
 * page: the loading state of the rebuild button, the visibility of the erase group and the
 * presence of the feature-flag group. The first two also read their starting value from the model,
 * since a signal reports only later changes.
 */
#include "gui/settings/SettingDeveloperModeView.h"

#include "app/preferences/SettingDeveloperModeModel.h"
#include "gui/design/Tappable.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingPageColumn.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"

#include <QVBoxLayout>

namespace kairu {

SettingDeveloperModeView::SettingDeveloperModeView(const ViewContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("SettingDeveloperModeView"));
    const ViewServices& services = context.services();
    // The page is the model's parent, so the model lives until the page is destroyed. The services
    // are matched by position and must stay in the order the model's structure declares.
    m_model = new SettingDeveloperModeModel(
        {services.appState, services.sessionMachine, services.authMachineService, services.appNotification,
         services.toastQueue, services.localDataRebuilder, services.appDataResetter, context.clock()},
        this);
    // A local pointer lets the button handlers capture the model alone, without `this`.
    SettingDeveloperModeModel* model = m_model;
    // Captures by reference, which is sound because it is only called inside this constructor; the
    // handler it passes on is moved into the button.
    const auto button = [&](const char* title, std::function<void()> onPress) {
        return new SettingButton(context.animator(), services.appTheme, DisplayText(title),
                                 SettingButton::Variant::Secondary, false, std::move(onPress));
    };
    m_clear = button("$clear_stuck_notifications", [model] { model->clearStuckNotifications(); });
    m_resetOnboarding = button("$reset_onboarding", [model] { model->resetOnboarding(); });
    m_rebuild = button("$rebuild_data", [model] { model->rebuildData(); });
    m_rebuild->setIsLoading(model->isRebuilding());
    // Connected straight to the button, so a rebuild shows as loading and ends without code in
    // this class.
    connect(model, &SettingDeveloperModeModel::rebuildingChanged, m_rebuild, &SettingButton::setIsLoading);
    m_erase = button("$reset_all_data", [model] { model->requestEraseAllData(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SettingPageColumn::spacing);
    column->addWidget(
        new SettingGroup(std::nullopt, DisplayText("$clear_stuck_notifications_details"), {m_clear}, this));
    column->addWidget(new SettingGroup(DisplayText("$reset"), std::nullopt, {m_resetOnboarding}, this));
    m_dataGroup =
        new SettingGroup(DisplayText("$data"), DisplayText("$rebuild_data_subtitle"), {m_rebuild}, this);
    // The whole group counts the taps, its title and note included; the button keeps its own clicks.
    tappable(m_dataGroup, [model] { model->tapDataGroup(); });
    column->addWidget(m_dataGroup);
    m_eraseGroup = new SettingGroup(std::nullopt, DisplayText("$reset_all_data_subtitle"), {m_erase}, this);
    // A hidden widget takes no room in the column, so the group can keep its place there and be
    // switched on and off.
    m_eraseGroup->setVisible(model->isEraseShown());
    connect(model, &SettingDeveloperModeModel::eraseShownChanged, m_eraseGroup, &QWidget::setVisible);
    column->addWidget(m_eraseGroup);
    connect(model, &SettingDeveloperModeModel::featureFlagManagerShownChanged, this,
            &SettingDeveloperModeView::showFeatureFlagManager);
}

// Creates or destroys the group instead of hiding it, unlike the erase group, so no editor exists
// while the flags are not shown.
void SettingDeveloperModeView::showFeatureFlagManager(bool shown)
{
    // Deleting null does nothing, so hiding twice is harmless. The pointer is cleared because
    // featureFlagGroup() hands it out and the check below relies on it.
    if (!shown) {
        delete m_featureFlagGroup;
        m_featureFlagGroup = nullptr;
        return;
    }
    // A second request to show keeps the present editor and what is being edited in it.
    if (m_featureFlagGroup)
        return;
    // A new editor, and so a new model over the stored flags, each time the group appears.
    QWidget* editor = m_context.builders().featureFlagManager.build(m_context, nullptr);
    // The title is literal text here, where the other groups use keys. The group is appended and
    // so stands last, under the erase group.
    m_featureFlagGroup = new SettingGroup(DisplayText("Feature Flag"), std::nullopt, {editor}, this);
    // The cast holds because the constructor installed a QVBoxLayout as this widget's layout.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_featureFlagGroup);
}

} // namespace kairu
