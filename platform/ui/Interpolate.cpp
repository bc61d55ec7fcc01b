/*
 * Blends numbers, points and colours linearly; the colour overload runs alpha and each
 * premultiplied channel through the scalar one.
 */
#include "platform/ui/Interpolate.h"

#include <QColor>
#include <QPointF>
#include <algorithm>

namespace kairu::ui {

double interpolate(double from, double to, double t)
{
    return from + (to - from) * t;
}

QPointF interpolate(const QPointF& from, const QPointF& to, double t)
{
    return from + (to - from) * t;
}

QColor interpolate(const QColor& from, const QColor& to, double t)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    const double alpha = std::clamp(interpolate(a.alphaF(), b.alphaF(), t), 0.0, 1.0);
    // The channels below are divided by alpha, so zero must leave here.
    if (alpha <= 0)
        return QColor::fromRgbF(0, 0, 0, 0);
    // Halfway from transparent red to opaque blue, alpha is 0.5 and blue 0.5 / 0.5 = 1.
    const auto channel = [&](double x, double y) {
        return float(std::clamp(interpolate(x * a.alphaF(), y * b.alphaF(), t) / alpha, 0.0, 1.0));
    };
    return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()),
                            channel(a.blueF(), b.blueF()), float(alpha));
}

} // namespace kairu::ui
