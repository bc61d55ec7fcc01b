/*
 * Turns the condition node the modal is on into a group of rows and keeps them in step with the
 * model. A model change schedules a sync, which compares the editor kind, node id and category
 * names with those last shown. A difference rebuilds all rows; otherwise the pickers and the query
 * field just read the node again. The controls write to the model by node id and read back through
 * the modal node, so the edited values live in the model and not here.
 */
#include "gui/preferences/ConditionNodeEditor.h"

#include "gui/design/DSPicker.h"
#include "gui/design/DSTextField.h"
#include "gui/design/Tappable.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingPicker.h"
#include "gui/preferences/SettingSpacer.h"
#include "gui/preferences/SettingTextField.h"
#include "platform/ui/Sync.h"

#include <QVBoxLayout>

namespace kairu {

using Kind = ConditionEditorModel::EditorKind;

ConditionNodeEditor::ConditionNodeEditor(ui::Animator& animator, const AppTheme& appTheme,
                                         ConditionEditorModel& model, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_appTheme(appTheme), m_model(model),
      m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("ConditionNodeEditor"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Scheduled, not run on the spot: the change can come from one of these controls, and a
    // rebuild would delete that control in the middle of its own write.
    connect(&model, &ConditionEditorModel::changed, this, [this] { ui::scheduleSync(this); });
    ui::onSync(this, [this] { sync(); });
    // The first rows are made here, without waiting for the model to change.
    sync();
}

// A node that is gone or is a group gives a default payload, so the closures that read the rule
// never dereference an empty one.
StringConditionPayload ConditionNodeEditor::currentRule() const
{
    const std::optional<Condition> node = m_model.modalNode();
    return node && node->stringCondition() ? *node->stringCondition() : StringConditionPayload();
}

void ConditionNodeEditor::sync()
{
    const Kind kind = m_model.editorKind();
    const std::optional<Condition> node = m_model.modalNode();
    // The node is dereferenced for every kind but none, so the model must report none whenever it
    // has no modal node.
    const QString id = kind == Kind::none ? QString() : node->id();
    // Worked out for a category rule alone. For a plain rule the names stay empty, so typing in
    // its query makes no difference below and does not remake the field.
    const DisplayText names =
        kind == Kind::categoryRule
            ? generateProjectNamesFromQuery(currentRule().query, m_model.projectService())
            : DisplayText();
    // Changing the property can keep the id and still change the kind, so both are compared. The
    // new values are stored before rebuild, which picks and fills the rows from them.
    if (kind != m_kind || id != m_nodeId || names != m_categoryNames) {
        m_kind = kind;
        m_nodeId = id;
        m_categoryNames = names;
        rebuild();
        return;
    }
    // The same editor: its controls read the node again, and the field being typed in stays.
    if (!m_group)
        return;
    for (SettingPicker* picker : std::as_const(m_pickers))
        picker->picker()->sync();
    // Set only while a plain rule is shown; the group and category editors have no query field.
    if (m_query)
        m_query->field()->sync();
}

void ConditionNodeEditor::rebuild()
{
    // The pickers and the query field belong to the old group, so the pointers to them are dropped
    // along with it and filled again by the row builders. On the first call there is no group and
    // the delete does nothing.
    delete m_group;
    m_group = nullptr;
    m_pickers.clear();
    m_query = nullptr;
    QList<QWidget*> rows;
    switch (m_kind) {
    case Kind::none:
        // Leaves m_group null, which sync takes as nothing to refresh.
        return;
    case Kind::group:
        rows = groupRows(m_nodeId);
        break;
    case Kind::rule:
        rows = ruleRows(m_nodeId);
        break;
    case Kind::categoryRule:
        rows = categoryRuleRows(m_nodeId);
        break;
    }
    m_group = new SettingGroup(std::nullopt, std::nullopt, rows);
    m_layout->addWidget(m_group);
    // Shown now rather than on the toolkit's next turn: rows laid out while hidden in a shown editor would
    // keep a field squeezed to nothing.
    if (isVisible())
        m_group->show();
}

QList<QWidget*> ConditionNodeEditor::groupRows(const QString& id)
{
    // A closure that captures this reference by reference refers to the model itself, not to the
    // local name, so it stays valid after the method returns. The id is captured by value for the
    // same reason.
    ConditionEditorModel& model = m_model;
    auto* type = new SettingPicker(
        m_animator, DSPicker::Params<LogicalOperator>{
                        QStringLiteral("$type"),
                        {[&model] {
                             // Reads follow the modal node as it is now, while the writes name the
                             // id these rows were built for. A node that is no longer a group
                             // shows as and_.
                             const std::optional<Condition> node = model.modalNode();
                             return node && node->logicalCondition()
                                        ? node->logicalCondition()->logicalOperator
                                        : LogicalOperator::and_;
                         },
                         [&model, id](const LogicalOperator& op) { model.setOperator(id, op); }},
                        ConditionEditorModel::operatorChoices(),
                        [](const LogicalOperator& op) { return displayKey(op); },
                        PickerStyle::Segmented});
    type->setObjectName(QStringLiteral("type"));
    m_pickers << type;
    auto* addRule =
        new SettingButton(m_animator, m_appTheme, DisplayText(QStringLiteral("$add_rule")),
                          SettingButton::Variant::Primary, false, [&model, id] { model.addRule(id); });
    addRule->setObjectName(QStringLiteral("addRule"));
    auto* addGroup =
        new SettingButton(m_animator, m_appTheme, DisplayText(QStringLiteral("$add_group")),
                          SettingButton::Variant::Primary, false, [&model, id] { model.addGroup(id); });
    addGroup->setObjectName(QStringLiteral("addGroup"));
    return {type, addRule, addGroup, new SettingSpacer, deleteButton(id)};
}

// Shared by both rule editors, so the property can be switched from either. It also adds the
// picker to m_pickers, so it is to be called once per rebuild.
SettingPicker* ConditionNodeEditor::propertyPicker(const QString& id)
{
    ConditionEditorModel& model = m_model;
    auto* picker = new SettingPicker(
        m_animator,
        DSPicker::Params<SessionQueryProperty>{
            QStringLiteral("$property"),
            {[this] { return currentRule().property; },
             [&model, id](const SessionQueryProperty& property) { model.setProperty(id, property); }},
            ConditionEditorModel::propertyChoices(),
            [](const SessionQueryProperty& property) { return displayKey(property); },
            std::nullopt});
    picker->setObjectName(QStringLiteral("property"));
    m_pickers << picker;
    return picker;
}

QWidget* ConditionNodeEditor::deleteButton(const QString& id)
{
    ConditionEditorModel& model = m_model;
    auto* button =
        new SettingButton(m_animator, m_appTheme, DisplayText(QStringLiteral("$delete")),
                          SettingButton::Variant::Secondary, false, [&model, id] { model.deleteNode(id); });
    button->setObjectName(QStringLiteral("delete"));
    return button;
}

QList<QWidget*> ConditionNodeEditor::ruleRows(const QString& id)
{
    ConditionEditorModel& model = m_model;
    auto* match = new SettingPicker(
        m_animator,
        DSPicker::Params<MatchType>{QStringLiteral("$match"),
                                    {[this] { return currentRule().matchType; },
                                     [&model, id](const MatchType& type) { model.setMatchType(id, type); }},
                                    ConditionEditorModel::matchTypeChoices(),
                                    [](const MatchType& type) { return displayKey(type); },
                                    std::nullopt});
    match->setObjectName(QStringLiteral("match"));
    m_pickers << match;
    DSTextField::Params query;
    query.title = QStringLiteral("$query");
    query.placeholder = QStringLiteral("$query");
    query.text = {[this] { return currentRule().query; },
                  [&model, id](const QString& text) { model.setQuery(id, text); }};
    auto* field = new SettingTextField(m_animator, std::move(query));
    field->setObjectName(QStringLiteral("query"));
    m_query = field;
    // propertyPicker runs here, after match was added, so m_pickers holds match first although
    // property is shown above it. Syncing does not depend on that order.
    return {propertyPicker(id), match, field, new SettingSpacer, deleteButton(id)};
}

QList<QWidget*> ConditionNodeEditor::categoryRuleRows(const QString& id)
{
    ConditionEditorModel& model = m_model;
    // The title is fixed when the row is made and has no getter to read again, which is why sync
    // rebuilds when the names differ.
    auto* categories =
        new SettingAnyItem(m_animator, {.title = m_categoryNames, .itemType = SettingItemType::Modal});
    categories->setObjectName(QStringLiteral("categories"));
    tappable(categories, [&model, id] { model.openCategoryList(id); });
    return {propertyPicker(id), categories, new SettingSpacer, deleteButton(id)};
}

} // namespace kairu
