/*
 * Uses stretches in nested layouts to push the content down and to one side.
 */
#include "gui/analytics/PositionViewOn.h"

#include <QBoxLayout>

namespace kairu {

PositionViewOn::PositionViewOn(Position position, QWidget* content, QWidget* parent)
    : QWidget(parent), m_position(position), m_content(content)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    // The margins apply on all four sides, so the content also stays 24 clear of the top and the
    // opposite side.
    row->setContentsMargins(inset, inset, inset, inset);
    if (position == Position::rightBottom)
        row->addStretch(1);
    row->addWidget(content);
    if (position == Position::leftBottom)
        row->addStretch(1);
    column->addLayout(row);
}

} // namespace kairu
