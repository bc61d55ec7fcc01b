/*
 * Sizes a colour fill as a thin line: the size policy stretches it along its orientation and fixes
 * it across.
 */
#include "gui/design/Divider.h"

namespace kairu {

Divider::Divider(QWidget* parent) : Divider(DSLineSeparator(), Qt::Horizontal, parent) {}

Divider::Divider(ui::NamedColor color, Qt::Orientation orientation, QWidget* parent)
    : ColorFill(std::move(color), parent), m_orientation(orientation)
{
    if (orientation == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

// The zero is the length, which the expanding policy leaves to the layout; the 1 is the fixed
// thickness.
QSize Divider::sizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(0, 1) : QSize(1, 0);
}

} // namespace kairu
