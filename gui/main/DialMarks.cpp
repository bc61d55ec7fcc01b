/*
 * Strokes the dial's hour and minute tick rings: each entry point settles the colour, count and
 * tick length, and one shared helper draws the geometry's path with the caller's painter.
 */
#include "gui/main/DialMarks.h"

#include "app/design/Palette.h"
#include "gui/main/DialGeometry.h"
#include "platform/ui/Appearance.h"

#include <QPainter>
#include <QPen>

namespace kairu {

namespace {

void strokeMarks(QPainter& painter, int count, int length, const QRectF& rect, const QColor& color)
{
    // Flat caps keep a tick at its stated length: square caps would add half the 2-point width at
    // both ends, turning a 6-point tick into one of 8.
    QPen pen(color, dialgeometry::MARK_LINE_WIDTH, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(dialgeometry::marksPath(count, length, rect));
    painter.restore();
}

} // namespace

void paintHourMarks(QPainter& painter, const QRectF& rect, bool isRedBackground, int count,
                    ui::Appearance appearance)
{
    const QColor color =
        isRedBackground ? QColor(Qt::white) : HourMark().resolved(appearance == ui::Appearance::dark);
    strokeMarks(painter, count, dialgeometry::HOUR_MARK_LENGTH, rect, color);
}

void paintMinuteMarks(QPainter& painter, const QRectF& rect, bool isRedBackground, ui::Appearance appearance)
{
    QColor color = DSMinuteMark().resolved(appearance == ui::Appearance::dark);
    if (isRedBackground) {
        color = Qt::white;
        // Has to follow the assignment, which replaces the whole colour, alpha included.
        color.setAlphaF(0.5f);
    }
    strokeMarks(painter, dialgeometry::MINUTE_MARK_COUNT, dialgeometry::MINUTE_MARK_LENGTH, rect, color);
}

} // namespace kairu
