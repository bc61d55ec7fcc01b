#pragma once

#include "gui/main/TimerView.h"

#include <QPoint>
#include <cmath>
#include <numbers>

namespace kairu::test {

// The point on the dial's face at `bearing` from the drag pivot (10 left of, 15 below the centre).
inline QPoint atBearing(const TimerView& face, double bearing)
{
    const QPointF pivot = face.faceCentre() + QPointF(-10, 15);
    const double radians = bearing * std::numbers::pi / 180;
    return QPointF(pivot.x() + 90 * std::sin(radians), pivot.y() - 90 * std::cos(radians)).toPoint();
}

} // namespace kairu::test
