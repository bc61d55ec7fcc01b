#pragma once

#include "platform/ui/LayerMask.h"

#include <QGraphicsEffect>
#include <QMarginsF>
#include <QPointF>
#include <functional>

class QRegion;
class QWidget;

namespace kairu::ui {

// Everything a layer does to a widget's picture, in the order it is done: saturation, mask, blur, then
// opacity, and last the scale about the widget's centre and the offset.
struct LayerState
{
    double opacity = 1;
    double saturation = 1;
    double scale = 1;
    double blurRadius = 0; // the toolkit's radius: a Gaussian of σ = radius / 2
    QPointF offset;
    LayerMask mask;

    bool isIdentity() const { return *this == LayerState{}; }
    friend bool operator==(const LayerState&, const LayerState&) = default;
};

// Painting beneath a widget's own picture that may reach past its edges by up to `outset`: an outline centred
// on the widget's edge, a glow. `paint` draws in the widget's coordinates and goes through the layer's scale,
// offset and opacity with the widget, not through its saturation, mask or blur.
struct LayerUnderlay
{
    QMarginsF outset;
    std::function<void(QPainter&)> paint;
};

// The one graphics effect a widget may carry: opacity, saturation, scale, blur, offset and mask merged, so
// helpers never fight over the widget's single effect slot. Get it through `layer(widget)`. At identity it
// paints the widget directly, without an offscreen pass. Layers nest: each paints its widget with everything
// inside through one painter of its own, so the layers of the widgets inside apply in the same pass.
class Layer final : public QGraphicsEffect
{
    Q_OBJECT

public:
    explicit Layer(QObject* parent = nullptr);

    const LayerState& state() const { return m_state; }
    void setState(const LayerState& state);
    void setOpacity(double opacity);
    void setSaturation(double saturation);
    void setScale(double scale);
    void setBlurRadius(double radius);
    void setOffset(const QPointF& offset);
    void setMask(const LayerMask& mask);
    const LayerUnderlay& underlay() const { return m_underlay; }
    void setUnderlay(LayerUnderlay underlay);

    QRectF boundingRectFor(const QRectF& sourceRect) const override;

    // Widgets inside `owner` that the toolkit would take for opaque (they fill their background or paint
    // every pixel) no longer count as such, so that it repaints their places through the layer; whether there
    // were any.
    static bool takeOverOpaqueFills(QWidget& owner);

protected:
    void draw(QPainter* painter) override;

private:
    // The widget the layer is installed on; none for a layer made on its own.
    QWidget* widget() const;
    void paintUnderlay(QPainter& painter, const QRectF& widgetRect) const;
    // Draws the masked widget as its rows kept whole and pictures of the rows around them; false when the
    // layer does more than mask it, or on a device of a part pixel ratio.
    bool drawMaskedAroundKeptRows(QPainter& painter, QWidget& owner, const QPoint& at, const QRegion& part,
                                  qreal ratio);
    // A picture of `part` of the widget (all of `padded` when empty) through everything the layer does.
    void drawPicture(QPainter& painter, QWidget& owner, const QRect& padded, const QRegion& part, qreal ratio,
                     bool withUnderlay);

    LayerState m_state;
    LayerUnderlay m_underlay;
};

// The layer of `widget`, made and installed on first use. A foreign effect in the slot is replaced.
Layer* layer(QWidget* widget);

// Where the layer moves a point of a widget whose picture spans `sourceRect`.
QTransform layerTransform(const QRectF& sourceRect, double scale, const QPointF& offset);

} // namespace kairu::ui
