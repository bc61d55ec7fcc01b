/*
 * Stacks a title pill over the given table in a new widget without a parent, which the caller must
 * place or delete; the table becomes its child.
 */
#include "gui/analytics/ChartCardContent.h"

#include "gui/analytics/ChartTable.h"
#include "gui/timeline/SmallPill.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kairu {

QWidget* chartCardContent(const LocalizedKey& title, ChartTable* table)
{
    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 40);
    column->setSpacing(20);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    // The stretch takes the spare width and pushes the pill to the trailing edge.
    titleRow->addStretch(1);
    titleRow->addWidget(new SmallPill(title, std::nullopt));
    column->addLayout(titleRow);
    column->addWidget(table);
    return content;
}

} // namespace kairu
