#include "gui/preferences/ConditionItemRenderer.h"

#include "app/design/Palette.h"
#include "gui/design/Tappable.h"
#include "gui/preferences/PreferenceLabel.h"
#include "gui/preferences/SettingAnyItem.h"
#include "platform/ui/HeightCachingColumn.h"

namespace kairu {

ConditionItemRenderer::ConditionItemRenderer(ui::Animator& animator, ConditionEditorModel& model,
                                             const Condition& condition, bool isRoot, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_model(model), m_condition(condition), m_isRoot(isRoot),
      m_layout(new ui::HeightCachingColumn(this)), m_childLayout(new ui::HeightCachingColumn)
{
    // Columns that keep their heights per width: a pass asks each node several widths in turn, and with the
    // toolkit's column each of them measured the whole tree below the node again.
    setObjectName(condition.id());
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_childLayout->setContentsMargins(indentation, 0, 0, 0);
    m_childLayout->setSpacing(0);
    m_layout->addLayout(m_childLayout);
    showRow();
    showChildren();
}

void ConditionItemRenderer::display(const Condition& condition)
{
    m_condition = condition;
    showRow();
    showChildren();
}

void ConditionItemRenderer::showRow()
{
    ConditionEditorModel::Row shown = m_model.row(m_condition);
    if (m_row && shown == m_shownRow)
        return;
    m_shownRow = shown;
    SettingAnyItem::Params params;
    params.title = shown.title;
    params.subtitle = shown.subtitle;
    params.itemType = SettingItemType::Modal;
    if (shown.content)
        params.content = new PreferenceLabel(*shown.content, DSBlack(), ui::TextAlignment::trailing);
    auto* row = new SettingAnyItem(m_animator, params);
    row->setObjectName(QStringLiteral("conditionRow"));
    // The node as the tree holds it when clicked, not as this row was made.
    tappable(row, [this] { m_model.open(m_condition); });
    if (m_row) {
        m_layout->replaceWidget(m_row, row);
        delete m_row;
    } else {
        m_layout->insertWidget(0, row);
    }
    m_row = row;
    // Laid out at once like the rows around it, not on the toolkit's next turn.
    if (isVisible())
        row->show();
}

void ConditionItemRenderer::showChildren()
{
    const LogicalConditionPayload* group = m_condition.logicalCondition();
    const QList<Condition> conditions = group ? group->conditions : QList<Condition>();
    QHash<QString, ConditionItemRenderer*> kept;
    for (ConditionItemRenderer* child : std::as_const(m_children))
        kept.insert(child->condition().id(), child);
    QList<ConditionItemRenderer*> children;
    for (const Condition& condition : conditions) {
        if (ConditionItemRenderer* child = kept.take(condition.id())) {
            child->display(condition);
            children << child;
        } else {
            children << new ConditionItemRenderer(m_animator, m_model, condition, false);
        }
    }
    for (ConditionItemRenderer* gone : std::as_const(kept))
        delete gone;
    if (children == m_children)
        return;
    for (ConditionItemRenderer* child : std::as_const(children))
        m_childLayout->removeWidget(child);
    for (ConditionItemRenderer* child : std::as_const(children)) {
        m_childLayout->addWidget(child);
        if (isVisible())
            child->show();
    }
    m_children = children;
}

} // namespace kairu
