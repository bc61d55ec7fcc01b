#pragma once

#include "platform/widgetkit/WidgetFamily.h"
#include "platform/widgetkit/WidgetRenderingMode.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace kairu {

// What a widget view paints through: its family and how the host draws it. The container background fills
// the whole widget, margins included. Items marked for the accent group are drawn in the accent colour when
// the host tints the widget, everything else in the primary tint; the other modes draw every item in its own
// colour, marked or not.
class WidgetRenderContext
{
public:
    explicit WidgetRenderContext(WidgetFamily family,
                                 WidgetRenderingMode mode = WidgetRenderingMode::fullColor,
                                 QColor accentColor = QColor(0x0a, 0x84, 0xff),
                                 QColor primaryTint = QColor(Qt::white));

    WidgetFamily family() const { return m_family; }
    WidgetRenderingMode renderingMode() const { return m_mode; }
    QSizeF size() const { return widgetSize(m_family); }
    QRectF container() const { return {QPointF(0, 0), size()}; }

    // Paints the widget's container in `color` (clear by default: nothing is painted).
    void widgetBackground(QPainter& painter, const QColor& color = QColor(Qt::transparent)) const;
    // The colour an item of colour `natural` is drawn in; `accentGroup` marks it for the accent group. The
    // item's own opacity is kept.
    QColor color(const QColor& natural, bool accentGroup = false) const;

private:
    WidgetFamily m_family;
    WidgetRenderingMode m_mode;
    QColor m_accent;
    QColor m_primaryTint;
};

} // namespace kairu
