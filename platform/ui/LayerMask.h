#pragma once

#include <QGradientStops>
#include <QPainterPath>

class QImage;
class QRectF;

namespace kairu::ui {

// What of a layer stays visible: everything, a rounded rectangle over the widget, any shape, or a vertical
// alpha gradient over the widget's height (the alpha of each stop's colour is kept, its hue ignored).
class LayerMask
{
public:
    enum class Kind { None, RoundedRect, Path, VerticalGradient };

    LayerMask() = default;
    static LayerMask roundedRect(double radius);
    // `path` in the widget's coordinates.
    static LayerMask path(QPainterPath path);
    static LayerMask verticalGradient(QGradientStops stops);

    Kind kind() const { return m_kind; }
    bool isNone() const { return m_kind == Kind::None; }
    // Keeps of `image`, which shows the widget's `widgetRect` with `imageOrigin` (logical coordinates) at
    // its top left, only what the mask lets through.
    void apply(QImage& image, const QPointF& imageOrigin, const QRectF& widgetRect) const;

    friend bool operator==(const LayerMask&, const LayerMask&) = default;

private:
    Kind m_kind = Kind::None;
    double m_radius = 0;
    QPainterPath m_path;
    QGradientStops m_stops;
};

} // namespace kairu::ui
