/*
 * Draws the small marks that list rows share and builds the outline of the hour bars. Colours are
 * resolved against the widget passed in, so it should be the one being painted. The functions keep
 * no state, and those that change pen, brush or antialiasing restore the painter afterwards.
 */
#include "gui/analytics/ListRowPainting.h"

#include "app/analytics/HourIndicator.h"
#include "app/design/Palette.h"
#include "app/model/project/Project.h"
#include "gui/design/SmallCaret.h"
#include "platform/ui/Theme.h"

#include <QPainter>

namespace kairu::listrow {

void drawTick(QPainter& painter, const QRectF& rect, const QWidget* widget)
{
    painter.fillRect(rect, ui::color(DSLineSeparator(), widget));
}

void drawCaret(QPainter& painter, const QRectF& frame, const QWidget* widget)
{
    QPen pen(ui::color(DSLineSeparator(), widget), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(SmallCaret().path(frame));
    painter.restore();
}

QColor categoryColor(const Project& project, const QWidget* widget)
{
    return ui::color(project.color(), widget);
}

void drawDot(QPainter& painter, const QRectF& frame, qreal diameter, const QColor& color)
{
    // Each channel moves 15 % of the way to full: 0.2 becomes 0.2 + 0.8 * 0.15 = 0.32. Alpha stays
    // as it was.
    QColor lit = color;
    // White at 0.15 laid over the colour.
    lit.setRgbF(color.redF() + (1 - color.redF()) * 0.15f, color.greenF() + (1 - color.greenF()) * 0.15f,
                color.blueF() + (1 - color.blueF()) * 0.15f, color.alphaF());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit);
    // Only the frame's centre matters; its size neither scales nor clips the dot.
    const QPointF c = frame.center();
    painter.drawEllipse(QRectF(c.x() - diameter / 2, c.y() - diameter / 2, diameter, diameter));
    painter.restore();
}

// An indicator without bars gives an empty path.
QPainterPath hourIndicatorPath(const HourIndicator& indicator)
{
    QPainterPath path;
    for (const QRectF& bar : indicator.bars())
        path.addRoundedRect(bar, HourIndicator::cornerSize, HourIndicator::cornerSize);
    return path;
}

} // namespace kairu::listrow
