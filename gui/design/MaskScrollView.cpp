#include "gui/design/MaskScrollView.h"

#include "gui/design/ViewModifiers.h"
#include "platform/ui/LayerMask.h"

#include <QWidget>
#include <algorithm>

namespace kairu {

namespace {
constexpr qreal fadeFraction = 0.03;
constexpr qreal lowestFraction = 0.01;
constexpr qreal highestFraction = 0.99;

qreal clampedFraction(qreal fraction)
{
    return std::clamp(fraction, lowestFraction, highestFraction);
}
} // namespace

QGradientStops scrollFadeStops()
{
    return {
        {0, Qt::transparent}, {fadeFraction, Qt::black}, {1 - fadeFraction, Qt::black}, {1, Qt::transparent}};
}

void maskScrollView(QWidget* widget, qreal strength)
{
    Q_UNUSED(strength)
    preventCrashMask(widget, ui::LayerMask::verticalGradient(scrollFadeStops()));
}

// An empty or negative length has no fraction to give; it counts as one shorter than `a`.
qreal start(qreal a, qreal b)
{
    if (a > b || b <= 0)
        return lowestFraction;
    return clampedFraction(a / b);
}

qreal end(qreal a, qreal b)
{
    if (a > b || b <= 0)
        return highestFraction;
    return clampedFraction((b - a) / b);
}

} // namespace kairu
