#pragma once

#include <QRectF>

class QPainter;

namespace kairu {

namespace ui {
enum class Appearance;
}

// The dial's tick rings, stroked 2 points wide with flat ends: `HourMarks` (ticks of 15 points, white on a
// red background, else the colour "HourMark") and `MinuteMarks` (60 ticks of 6 points, white at half
// opacity on a red background, else DSMinuteMark), each in the rectangle it is given.
void paintHourMarks(QPainter& painter, const QRectF& rect, bool isRedBackground, int count,
                    ui::Appearance appearance);
void paintMinuteMarks(QPainter& painter, const QRectF& rect, bool isRedBackground, ui::Appearance appearance);

} // namespace kairu
