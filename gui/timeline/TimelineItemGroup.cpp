#include "gui/timeline/TimelineItemGroup.h"

#include "app/timeline/TimeOfDayHeader.h"
#include "gui/timeline/SmallPill.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kairu {

TimelineItemGroup::TimelineItemGroup(DayOfTime type, const QList<QWidget*>& content, QWidget* parent)
    : QWidget(parent), m_type(type)
{
    const TimeOfDayHeader header = TimeOfDayHeader::of(type);
    m_pill = new SmallPill(header.text, header.icon);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, bottomPadding);
    m_column->setSpacing(0);
    auto* headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(headerPadding, 0, headerPadding, headerBottom);
    headerRow->addStretch();
    headerRow->addWidget(m_pill);
    m_column->addLayout(headerRow);
    for (QWidget* row : content)
        addRow(row);
}

void TimelineItemGroup::addRow(QWidget* row)
{
    m_column->addWidget(row, 0, Qt::AlignHCenter);
    // Rows come in over several turns; one added to a group on screen would show a turn later, after the
    // group was measured without it.
    if (isVisible())
        row->show();
}

} // namespace kairu
