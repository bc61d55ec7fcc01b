#pragma once

class QColor;
class QPointF;

namespace kairu::ui {

// The value the fraction `t` of the way from `from` to `to`; `t` may leave 0…1 (a spring overshoots).
double interpolate(double from, double to, double t);
QPointF interpolate(const QPointF& from, const QPointF& to, double t);
// Colours mix with premultiplied alpha, so fading from transparent never shows the transparent colour's hue.
QColor interpolate(const QColor& from, const QColor& to, double t);

} // namespace kairu::ui
