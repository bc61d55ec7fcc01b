#pragma once

#include <QPointF>
#include <QRectF>

namespace kairu {

// Where a pie lies in the area it is given: the largest circle the area holds, centred in it.
struct PieChartGeometry
{
    QPointF centre;
    double radius = 0;

    static PieChartGeometry in(const QRectF& area);
    QRectF circle() const { return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius}; }

    friend bool operator==(const PieChartGeometry&, const PieChartGeometry&) = default;
};

// The category pie's box: a fixed height, the pie kept clear of the sides.
struct PieChartContainerLayout
{
    static constexpr double height = 120;
    static constexpr double sidePadding = 16;
    // The first slice starts at 12 o'clock rather than at 3.
    static constexpr double turnDegrees = -90;

    // What the pie, the grey disc and the wash share in a container `width` wide.
    static QRectF area(double width);
};

} // namespace kairu
