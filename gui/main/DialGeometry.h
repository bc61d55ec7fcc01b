#pragma once

#include "app/main/types/BaseType.h"

#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

// Every number the timer dial and the progress views paint from, in points; angles run clockwise from 12
// o'clock unless a function says otherwise. Nothing here paints.
namespace kairu::dialgeometry {

inline constexpr qreal FACE_SIDE = 208;
inline constexpr qreal FACE_BOTTOM_PADDING = 8;
inline constexpr qreal MINUTE_MARKS_SIDE = 204;
inline constexpr int MINUTE_MARK_COUNT = 60;
inline constexpr int MINUTE_MARK_LENGTH = 6;
inline constexpr int HOUR_MARK_COUNT = 12;
inline constexpr int HOUR_MARK_LENGTH = 15;
inline constexpr qreal MARK_LINE_WIDTH = 2;
// The pie is drawn in a square of the face's side times this.
inline constexpr qreal PIE_SCALE = 0.65;
inline constexpr qreal HUB_OUTER_SIDE = 32;
inline constexpr qreal HUB_INNER_SIDE = 22;
inline constexpr qreal KNOB_SIDE = 22;
inline constexpr qreal HAND_WIDTH = 6;
inline constexpr qreal HAND_LENGTH = 100;
inline constexpr qreal HAND_CORNER_RADIUS = 12;
inline constexpr QSizeF HAND_GRIP{80, 120};
// How far the hand's box is moved out from the centre along the hand.
inline constexpr qreal HAND_LIFT = 44;

// The face's square in a widget of `size`: centred across, in the height left above the padding.
QRectF faceRect(const QSizeF& size);

// The ticks of `Marks(count, length)` in `rect`: one at 12 o'clock from the top edge's middle running
// `length` inward, the others at equal steps clockwise, on a circle of radius h / 2. In the order of their
// angle, 12 o'clock first; none for a count of 0 or less.
QList<QLineF> marks(int count, int length, const QRectF& rect);
QPainterPath marksPath(int count, int length, const QRectF& rect);

// The square the pie is drawn in, centred on the face.
QRectF pieSquare(const QRectF& face);
// The pie's visible sector in degrees from 12 o'clock: over `progress` of a turn, clockwise (positive) for
// a focus and counter-clockwise (negative) for a break; a whole turn from 1 up, nothing at 0 or below.
double pieSweep(double progress, BaseType type);
// How far the pie's gradient is turned clockwise, in degrees.
double pieGradientTurn(double progress, BaseType type);

// `PieShape`: the sector from 3 o'clock clockwise over `progress` of a turn about the middle of `rect`, with
// the radius half its shorter side; not clamped.
QPainterPath pieShape(const QRectF& rect, double progress);
// A ring's arc from 12 o'clock clockwise over `progress` of a turn, clamped to 0…1; empty at 0.
QPainterPath progressArc(const QRectF& circle, double progress);
// `progress` clamped to 0…1 for drawing; NaN draws as 0.
double drawnProgress(double progress);

// The hand pointing at 12 o'clock with the face's centre at the origin: its bar and the larger
// invisible grip that takes the pointer.
QRectF handBar();
QRectF handGrip();
// From the hand's frame onto the widget: about the face's `centre`, turned by `progress` turns.
QTransform handTransform(const QPointF& centre, double progress);
// Whether `point` (widget coordinates) lies on the hand, bar or grip.
bool hitsHand(const QPointF& point, const QPointF& centre, double progress);

} // namespace kairu::dialgeometry
