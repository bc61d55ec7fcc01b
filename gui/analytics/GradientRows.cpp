/*
 * Places a bar's vertical gradient on device rows as a fixed-point start and step.
 */
#include "gui/analytics/GradientRows.h"

#include <QRectF>
#include <QTransform>
#include <cmath>
#include <limits>

namespace kairu {

std::optional<GradientRows> GradientRows::of(const QTransform& logical, const QRectF& bar)
{
    constexpr double steps = gradientColorTableSize - 1;
    constexpr double fixed = 1 << fixedBits;
    const double height = bar.height();
    const double dy = height / (height * height);
    const double off = -0.0 * bar.left() - dy * bar.top();
    const double step = (dy * logical.m22() * steps) * fixed;
    const double start = (((dy * (logical.m22() * 0.5 + logical.dy()) + off) * steps) * fixed);
    constexpr double limit = double(std::numeric_limits<int>::max());
    // Written as a negated "less than" so that NaN is turned away as well: a bar of height 0 makes
    // dy 0 / 0, and neither comparison holds.
    if (!(std::abs(step) < limit && std::abs(start) < limit))
        return std::nullopt;
    return GradientRows{int(step), int(start)};
}

} // namespace kairu
