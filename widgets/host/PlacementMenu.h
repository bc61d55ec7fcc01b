#pragma once

#include "widgets/host/Placement.h"

#include <QJsonObject>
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
    void configurationRequested(const QString& id, const QJsonObject& configuration);
};

// The context menu of a placed widget, opened at `globalPosition` without blocking: the last-days widget's
// period, the two appearances (the current ones checked), the gallery to add another, and Remove.
void openPlacementMenu(QWidget& parent, const Placement& placement, PlacementRequests& requests,
                       QPoint globalPosition);

} // namespace kairu
