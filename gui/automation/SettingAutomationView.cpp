/*
 * Lays out the settings page of one hook variant and ties its controls to the model. The
 * constructor stacks the title, the folder group and then one group per intent from
 * generateItem(). That method appends to m_toggles, m_testButtons and m_eventGroups, so all three
 * lists follow the order of allIntents(). The handler of switchChanged depends on this order to
 * find the switch for an intent.
 */
#include "gui/automation/SettingAutomationView.h"

#include "app/automation/AutomationToggle.h"
#include "app/automation/SettingAutomationModel.h"
#include "gui/design/DSToggle.h"
#include "gui/design/Tappable.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingTitle.h"
#include "gui/preferences/SettingToggle.h"

#include <QVBoxLayout>

namespace kairu {

SettingAutomationView::SettingAutomationView(ui::Animator& animator, const AppTheme& appTheme,
                                             AutomationToggle& automationSettings,
                                             std::unique_ptr<SettingAutomationModel> model, QWidget* parent)
    : QWidget(parent), m_model(std::move(model))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(new SettingTitle(m_model->title(),
                                       DisplayText(QStringLiteral("$automation_powerful_way")),
                                       Qt::AlignLeading | Qt::AlignVCenter, this));

    QList<QWidget*> rows;
    // Without a guide URL the row is not created and m_guideRow stays null, so the group starts
    // with the folder row.
    if (SettingAutomationModel::guideUrl()) {
        m_guideRow =
            new SettingAnyItem(animator, {.title = DisplayText(QStringLiteral("$learn_kairu_automation")),
                                          .itemType = SettingAnyItem::ItemType::ExternalLink});
        tappable(m_guideRow, [this] { m_model->openGuide(); });
        rows << m_guideRow;
    }
    m_folderRow = new SettingAnyItem(animator, {.title = DisplayText(m_model->folderRowTitle()),
                                                .itemType = SettingAnyItem::ItemType::ExternalLink});
    tappable(m_folderRow, [this] { m_model->openFolder(); });
    rows << m_folderRow;
    // The folder's path is passed as the argument of the localized note.
    column->addWidget(new SettingGroup(
        std::nullopt, DisplayText(LocalizedKey{m_model->folderNote(), {m_model->folder()}}), rows, this));

    for (const AppleScriptHook::Intent intent : AppleScriptHook::allIntents())
        column->addWidget(generateItem(animator, appTheme, intent));

    // Each switch follows the stored value, whoever set it.
    connect(&automationSettings, &AutomationToggle::switchChanged, this,
            [this](AppleScriptHook::Intent intent, AppleScriptHook::Variant variant, bool) {
                // The signal carries the variant because the settings serve more than one; a page
                // ignores changes to the others. The intent's position is also its index in
                // m_toggles: the third in allIntents() is at(2). An intent outside that list would
                // give -1, which at() does not accept.
                if (variant == m_model->variant())
                    m_toggles.at(AppleScriptHook::allIntents().indexOf(intent))->toggle()->sync();
            });
}

// Defined here because the header only forward-declares SettingAutomationModel, and unique_ptr
// needs the complete type to delete it.
SettingAutomationView::~SettingAutomationView() = default;

// Must run once per intent, in the order of allIntents(), since each call appends to the lists
// that are later read by index.
SettingGroup* SettingAutomationView::generateItem(ui::Animator& animator, const AppTheme& appTheme,
                                                  AppleScriptHook::Intent intent)
{
    // The switch keeps no value of its own choosing: it reads isOn() from the model and writes
    // through setOn(). The intent is captured by value, as the callbacks run long after this call.
    auto* toggle = new SettingToggle(animator, appTheme, AppleScriptHook::name(intent),
                                     AppleScriptHook::description(intent),
                                     {[this, intent] { return m_model->isOn(intent); },
                                      [this, intent](const bool& on) { m_model->setOn(intent, on); }});
    auto* button = new SettingButton(
        animator, appTheme, DisplayText(QStringLiteral("Test ") + AppleScriptHook::name(intent)),
        SettingButton::Variant::Primary, false, [this, intent] { m_model->test(intent); });
    m_toggles << toggle;
    m_testButtons << button;
    // The switch and the button are created without a parent and handed over to the group as its
    // rows.
    auto* group = new SettingGroup(DisplayText(m_model->groupTitle(intent)),
                                   DisplayText(AppleScriptHook::example(intent)), {toggle, button}, this);
    m_eventGroups << group;
    return group;
}

} // namespace kairu
