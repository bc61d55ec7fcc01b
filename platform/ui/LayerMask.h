#pragma once

#include <QGradientStops>
#include <QImage>
#include <QPainterPath>
#include <utility>

class QRect;
class QRectF;

namespace kairu::ui {

// A mask's alpha and the rows of it that keep every pixel whole, which multiplying in leaves as they are.
struct MaskAlpha
{
    QImage alpha;
    int opaqueFrom = 0;
    int opaqueTo = 0;
};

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
    // The rows [first, second) of the widget at `widgetRect`, in its coordinates, that the mask keeps whole
    // at `ratio` pixels per point: what of them is drawn shows as drawn. Empty when there are none or the
    // mask is a free shape.
    std::pair<int, int> keptRows(const QRect& widgetRect, int ratio) const;

    friend bool operator==(const LayerMask&, const LayerMask&) = default;

private:
    MaskAlpha alphaOver(const QSize& size, double ratio, const QPointF& imageOrigin,
                        const QRectF& widgetRect) const;

    Kind m_kind = Kind::None;
    double m_radius = 0;
    QPainterPath m_path;
    QGradientStops m_stops;
};

} // namespace kairu::ui
