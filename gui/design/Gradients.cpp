/*
 * Defines the shared gradients and turns them into Qt gradients for painting. The two named ones
 * are static locals, built on the first call and shared afterwards. resolved() fixes both geometry
 * and colours, so its result is good for one rectangle and one appearance.
 */
#include "gui/design/Gradients.h"

#include "app/design/Palette.h"
#include "platform/ui/Theme.h"

namespace kairu {

namespace {

constexpr QPointF topLeading(0, 0);
constexpr QPointF bottomTrailing(1, 1);
constexpr QPointF top(0.5, 0);
constexpr QPointF bottom(0.5, 1);

// Scales the alpha a colour already has, in both appearances: 0.5 at opacity 0.2 becomes 0.1.
ui::NamedColor withOpacity(ui::NamedColor color, qreal opacity)
{
    color.light.setAlphaF(float(color.light.alphaF() * opacity));
    color.dark.setAlphaF(float(color.dark.alphaF() * opacity));
    return color;
}

// In a 100 by 50 rectangle at (10, 20), the unit point (0.5, 1) becomes (60, 70).
QPointF inRect(const QRectF& rect, const QPointF& unit)
{
    return rect.topLeft() + QPointF(rect.width() * unit.x(), rect.height() * unit.y());
}

} // namespace

const NamedLinearGradient& BGGradCal()
{
    static const NamedLinearGradient gradient{{DSGradCalStart(), DSGradCalEnd()}, topLeading, bottomTrailing};
    return gradient;
}

const NamedLinearGradient& grayGradient()
{
    static const NamedLinearGradient gradient{{DSPillGray(), withOpacity(DSPillGray(), 0.2)}, top, bottom};
    return gradient;
}

QLinearGradient resolved(const NamedLinearGradient& gradient, const QRectF& rect, const QWidget* widget)
{
    QLinearGradient result(inRect(rect, gradient.startPoint), inRect(rect, gradient.endPoint));
    const qsizetype count = gradient.colors.size();
    // Three colours land at 0, 0.5 and 1. A single one goes to 0, which avoids dividing by zero.
    for (qsizetype i = 0; i < count; ++i)
        result.setColorAt(count == 1 ? 0 : qreal(i) / qreal(count - 1),
                          ui::color(gradient.colors.at(i), widget));
    return result;
}

} // namespace kairu
