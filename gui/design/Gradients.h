#pragma once

#include "platform/color/NamedColor.h"

#include <QLinearGradient>
#include <QList>
#include <QPointF>

class QWidget;

namespace kairu {

// A linear gradient of named colours, evenly spaced, from `startPoint` to `endPoint` given as fractions of
// the rectangle it fills ((0, 0) top leading, (1, 1) bottom trailing). Its colours resolve when it is
// painted, so it follows the appearance.
struct NamedLinearGradient
{
    QList<ui::NamedColor> colors;
    QPointF startPoint;
    QPointF endPoint;

    friend bool operator==(const NamedLinearGradient&, const NamedLinearGradient&) = default;
};

// The day calendar's background, top leading to bottom trailing.
const NamedLinearGradient& BGGradCal();
// The soft fill of the day analytics' hour indicators: DSPillGray fading to a fifth of it, top to bottom.
const NamedLinearGradient& grayGradient();

// The gradient across `rect` as it looks where `widget` is painted.
QLinearGradient resolved(const NamedLinearGradient& gradient, const QRectF& rect, const QWidget* widget);

} // namespace kairu
