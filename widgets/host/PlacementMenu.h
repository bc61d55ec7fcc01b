#pragma once

#include "widgets/host/Placement.h"

#include <QObject>
#include <QPoint>
#include <QString>

class QWidget;

namespace kairu {

// What the user asks of a placed widget through its context menu.
class PlacementRequests : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void removeRequested(const QString& id);
    void appearanceRequested(const QString& id, kairu::WidgetAppearance appearance);
    void moved(const QString& id, QPoint position);
    void galleryRequested();
};

// The context menu of a placed widget, opened at `globalPosition` without blocking: Remove, the two
// appearances (the current one checked), and the gallery to add another.
void openPlacementMenu(QWidget& parent, const Placement& placement, PlacementRequests& requests,
                       QPoint globalPosition);

} // namespace kairu
