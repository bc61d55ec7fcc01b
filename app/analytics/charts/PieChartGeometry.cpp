#include "app/analytics/charts/PieChartGeometry.h"

#include <algorithm>

namespace kairu {

PieChartGeometry PieChartGeometry::in(const QRectF& area)
{
    const double radius = std::max(0.0, std::min(area.width() * 0.5, area.height() * 0.5));
    return {area.center(), radius};
}

QRectF PieChartContainerLayout::area(double width)
{
    return {sidePadding, 0, std::max(0.0, width - 2 * sidePadding), height};
}

} // namespace kairu
