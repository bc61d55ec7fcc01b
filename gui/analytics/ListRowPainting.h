#pragma once

#include <QColor>
#include <QPainterPath>

class QPainter;
class QWidget;

namespace kairu {

struct HourIndicator;
struct Project;

// Painting shared by the analytics list rows: the tick on the left, the caret on the right, the category
// dots and the hour bars.
namespace listrow {

// The left tick: a DSLineSeparator bar.
void drawTick(QPainter& painter, const QRectF& rect, const QWidget* widget);
// The right caret: a SmallCaret stroked 2 wide with round ends in DSLineSeparator, filling `frame`.
void drawCaret(QPainter& painter, const QRectF& frame, const QWidget* widget);
// A category's colour as the rows show it: DSGray for breaks, else its own.
QColor categoryColor(const Project& project, const QWidget* widget);
// The colour lightened by white at 0.15, in a circle `diameter` across centred in `frame`.
void drawDot(QPainter& painter, const QRectF& frame, qreal diameter, const QColor& color);
// The lit bars of one hour list as one shape, corners of 3.
QPainterPath hourIndicatorPath(const HourIndicator& indicator);

} // namespace listrow

} // namespace kairu
