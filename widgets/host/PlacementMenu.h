#pragma once

#include "widgets/host/Placement.h"

#include <QJsonObject>
#include <QObject>
#include <QPoint>
#include <QString>

class QWidget;

namespace kairu {

class WidgetConfigurationEditor;

// What the user asks of a placed widget through its context menu.
class PlacementRequests : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // What "Edit widget" offers; none: the menus have no such entry.
    const WidgetConfigurationEditor* editor() const { return m_editor; }
    void setEditor(const WidgetConfigurationEditor* editor) { m_editor = editor; }

Q_SIGNALS:
    void removeRequested(const QString& id);
    void appearanceRequested(const QString& id, kairu::WidgetAppearance appearance);
    void moved(const QString& id, QPoint position);
    void galleryRequested();
    // "Edit widget": the configuration the user chose, already settled by the widget's handler.
    void configurationRequested(const QString& id, const QJsonObject& configuration);

private:
    const WidgetConfigurationEditor* m_editor = nullptr;
};

// The context menu of a placed widget, opened at `globalPosition` without blocking: Remove, the two
// appearances (the current one checked), and the gallery to add another; for the last-days widget, "Edit
// widget" with the periods the requests' editor offers (the current one checked).
void openPlacementMenu(QWidget& parent, const Placement& placement, PlacementRequests& requests,
                       QPoint globalPosition);

} // namespace kairu
