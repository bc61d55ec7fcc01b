#include "gui/main/MiniPlayerSlot.h"

#include <QWidget>

namespace kairu {

// Holds the mini player's place until its own view lands: as high as the strip, empty.
QWidget* buildMiniPlayer(const ViewContext&, bool, QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("MiniPlayer"));
    view->setFixedHeight(80);
    return view;
}

} // namespace kairu
