/*
 * Builds the page once from the model and then keeps it current: a change signal schedules a sync,
 * which writes the model's name and root condition into the widgets already made. Edits to the
 * name go the other way, through the setter given to the field. For the default profile the
 * constructor returns early, before any signal is connected.
 */
#include "gui/preferences/LogicalConditionView.h"

#include "app/preferences/ConditionEditorModel.h"
#include "app/preferences/WorkingProfile.h"
#include "gui/preferences/ConditionItemRenderer.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingTextField.h"
#include "platform/ui/Sync.h"

#include <QVBoxLayout>

namespace kairu {

LogicalConditionView::LogicalConditionView(ui::Animator& animator, ConditionEditorModel& model,
                                           QWidget* parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("LogicalConditionView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(groupSpacing);
    if (model.isDefault())
        return;

    DSTextField::Params name;
    name.title = QStringLiteral("$title");
    name.placeholder = QStringLiteral("$title");
    // Both functions hold the model by reference, so they rely on it outliving the field.
    name.text = {[&model] { return model.workingProfile().profile().name; },
                 [&model](const QString& text) { model.setName(text); }};
    m_name = new SettingTextField(animator, std::move(name));
    column->addWidget(new SettingGroup(DisplayText(QStringLiteral("$general")), std::nullopt, {m_name}));

    // A user profile always has a root group; the rule section stays empty for one that lost it.
    QList<QWidget*> rules;
    if (const std::optional<Condition> root = model.root()) {
        m_root = new ConditionItemRenderer(animator, model, *root, true);
        rules << m_root;
    }
    column->addWidget(
        new SettingGroup(DisplayText(QStringLiteral("$rule")),
                         DisplayText(QStringLiteral("$profile_automatically_change_based_on_rule")), rules));
    column->addStretch(1);

    connect(&model, &ConditionEditorModel::changed, this, [this] { ui::scheduleSync(this); });
    ui::onSync(this, [this] { sync(); });
}

// The name field needs no null check, because this is registered only after the field was made.
void LogicalConditionView::sync()
{
    m_name->field()->sync();
    // Both can be missing: the model may have lost its root since, and no renderer exists if there
    // was none at construction.
    if (const std::optional<Condition> root = m_model.root(); root && m_root)
        m_root->display(*root);
}

} // namespace kairu
