/*
 * Builds a QScrollArea whose content follows the viewport's width, with no horizontal bar, and
 * whose own and viewport backgrounds stay unfilled.
 */
#include "gui/design/PlainScrollArea.h"

#include <QScrollArea>

namespace kairu {

QScrollArea* plainScrollArea(QWidget* content, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(content);
    return area;
}

} // namespace kairu
