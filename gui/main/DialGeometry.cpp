/*
 * Computes the shapes of a round dial from plain sizes and a progress fraction, where 1 is a full
 * turn, and keeps no state between calls. Tick marks are built as lines and then joined into a
 * path. The hand is described upright around the origin, and one transform places it on the dial,
 * which hit testing runs backwards.
 */
#include "gui/main/DialGeometry.h"

#include "platform/ui/Paint.h"

#include <cmath>

namespace kairu::dialgeometry {

QRectF faceRect(const QSizeF& size)
{
    // The floor keeps the top offset from going negative in a short window; the left offset has no
    // such floor.
    const qreal height = std::max<qreal>(size.height() - FACE_BOTTOM_PADDING, FACE_SIDE);
    return {(size.width() - FACE_SIDE) / 2, (height - FACE_SIDE) / 2, FACE_SIDE, FACE_SIDE};
}

QList<QLineF> marks(int count, int length, const QRectF& rect)
{
    QList<QLineF> ticks;
    if (count <= 0)
        return ticks;
    // The tick's end sits on the integer half of the width, as the outline was first drawn.
    const QLineF top(rect.width() / 2, 0, qreal(int(rect.width()) / 2), length);
    const QPointF centre(rect.width() / 2, rect.height() / 2);
    for (int index = 0; index < count; ++index) {
        QTransform turn;
        turn.translate(rect.x() + centre.x(), rect.y() + centre.y());
        turn.rotate(360.0 * index / count);
        // Qt applies the last call first: the tick moves to the origin, turns, then lands on the
        // rect's centre. With 60 marks, index 15 turns 90 degrees.
        turn.translate(-centre.x(), -centre.y());
        ticks << turn.map(top);
    }
    return ticks;
}

QPainterPath marksPath(int count, int length, const QRectF& rect)
{
    QPainterPath path;
    for (const QLineF& tick : marks(count, length, rect)) {
        path.moveTo(tick.p1());
        path.lineTo(tick.p2());
    }
    return path;
}

QRectF pieSquare(const QRectF& face)
{
    const qreal side = face.width() * PIE_SCALE;
    return {face.center().x() - side / 2, face.center().y() - side / 2, side, side};
}

double drawnProgress(double progress)
{
    // NaN must be caught first, since clamp's comparisons are all false for it and would let it
    // through.
    if (std::isnan(progress))
        return 0;
    return std::clamp(progress, 0.0, 1.0);
}

double pieSweep(double progress, BaseType type)
{
    const double sweep = drawnProgress(progress) * 360;
    return type == BaseType::session ? sweep : -sweep;
}

double pieGradientTurn(double progress, BaseType type)
{
    // Progress 0.25 gives 90 degrees for a session and 270 otherwise; nothing is clamped here.
    return (type == BaseType::session ? progress : 1 - progress) * 360;
}

QPainterPath pieShape(const QRectF& rect, double progress)
{
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    const QRectF circle(rect.center().x() - radius, rect.center().y() - radius, 2 * radius, 2 * radius);
    return ui::sectorPath(circle, 90, progress * 360);
}

QPainterPath progressArc(const QRectF& circle, double progress)
{
    const double drawn = drawnProgress(progress);
    if (drawn <= 0)
        return {};
    return ui::arcPath(circle, 0, drawn * 360);
}

QRectF handBar()
{
    return {-HAND_WIDTH / 2, -HAND_LIFT - HAND_LENGTH / 2, HAND_WIDTH, HAND_LENGTH};
}

QRectF handGrip()
{
    return {-HAND_GRIP.width() / 2, -HAND_LIFT - HAND_GRIP.height() / 2, HAND_GRIP.width(),
            HAND_GRIP.height()};
}

QTransform handTransform(const QPointF& centre, double progress)
{
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.rotate(progress * 360);
    return transform;
}

bool hitsHand(const QPointF& point, const QPointF& centre, double progress)
{
    // Undoing the turn lets upright rectangles test the point at any progress.
    const QPointF inHand = handTransform(centre, progress).inverted().map(point);
    return handGrip().contains(inHand) || handBar().contains(inHand);
}

} // namespace kairu::dialgeometry
