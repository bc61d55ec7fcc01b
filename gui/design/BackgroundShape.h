#pragma once

#include "platform/color/NamedColor.h"
#include "platform/ui/Appearance.h"

#include <QMarginsF>
#include <QPainterPath>
#include <QWidget>
#include <optional>

namespace kairu {

struct BorderStroke
{
    ui::NamedColor color{};
    qreal lineWidth = 0;

    friend bool operator==(const BorderStroke&, const BorderStroke&) = default;
};

// The look of a clickable row in one value, so a screen keeps a row style in one place. Only a colour gives a
// square-cornered, borderless background.
struct BackgroundShapeParams
{
    BackgroundShapeParams(ui::NamedColor backgroundColor = {}, qreal cornerRadius = 0,
                          std::optional<BorderStroke> stroke = std::nullopt)
        : backgroundColor(std::move(backgroundColor)), cornerRadius(cornerRadius), stroke(std::move(stroke))
    {
    }

    ui::NamedColor backgroundColor;
    qreal cornerRadius = 0;
    std::optional<BorderStroke> stroke;

    friend bool operator==(const BackgroundShapeParams&, const BackgroundShapeParams&) = default;
};

// Hovering lays black at this opacity over the background, in either appearance.
inline constexpr double hoverDarkening = 0.07;

// What the background of `frame` paints, its colours resolved for one appearance.
struct BackgroundShapeGeometry
{
    QPainterPath shape; // the rounded rectangle: fill, hover layer and hit area
    QColor fill;
    QColor hoverLayer; // black at `hoverDarkening` × the hover level
    // One point wider than the stored line width, centred on the edge and painted behind the fill, so over
    // an opaque fill only its outer half shows. No width without a stroke.
    qreal strokeWidth = 0;
    QColor strokeColor;
    // How far the stroke reaches past `frame`.
    QMarginsF outset;
};

// `hover` runs from 0 (pointer away) to 1 (over it); between the two while the change animates.
BackgroundShapeGeometry backgroundShapeGeometry(const QRectF& frame, const BackgroundShapeParams& params,
                                                double hover, ui::Appearance appearance);

// Strokes `shape` centred on its edge in `pen`'s width, painting only what lies outside `inside`: the part of
// an outline centred on a widget's edge that its own picture cannot hold.
void strokeOutside(QPainter& painter, const QPainterPath& shape, const QPen& pen, const QRectF& inside);

// A rounded, optionally bordered background for the hover level it is given. Its border reaches past its
// edges through its layer's underlay; everything else stays inside. Subclasses paint their content over it.
class BackgroundShape : public QWidget
{
    Q_OBJECT

public:
    explicit BackgroundShape(const BackgroundShapeParams& params, bool hovered = false,
                             QWidget* parent = nullptr);

    const BackgroundShapeParams& params() const { return m_params; }
    void setParams(const BackgroundShapeParams& params);
    bool hovered() const { return m_hoverLevel > 0; }
    void setHovered(bool hovered) { setHoverLevel(hovered ? 1 : 0); }
    double hoverLevel() const { return m_hoverLevel; }

    // The rounded rectangle of the whole widget.
    QPainterPath shape() const;
    BackgroundShapeGeometry currentGeometry() const;

protected:
    void setHoverLevel(double level);
    void paintEvent(QPaintEvent* event) override;
    // What lies over the background; nothing here.
    virtual void paintContent(QPainter& painter);
    // What is painted beneath the widget and may reach past its edges by `underlayOutset()`: the border
    // here. Subclasses that add to it call `refreshUnderlay()` once built and whenever its reach changes.
    virtual QMarginsF underlayOutset() const;
    virtual void paintUnderlay(QPainter& painter);
    void refreshUnderlay();

private:
    BackgroundShapeParams m_params;
    double m_hoverLevel = 0;
};

} // namespace kairu
