/*
 * Paints a rounded background in two passes: the border goes into the layer's underlay, beneath
 * the widget and past its edges, then the paint event lays the fill, the hover layer and the
 * subclass's content on top. Both passes take their measures from `currentGeometry`, so they agree
 * on shape and colours. Setters repaint only on a real change, and a changed stroke also renews
 * the underlay, whose reach depends on it.
 */
#include "gui/design/BackgroundShape.h"

#include "platform/ui/Layer.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

// Antialiasing spreads an edge half a pixel further.
constexpr qreal antialiasMargin = 1;

QMarginsF strokeOutset(const BackgroundShapeParams& params)
{
    if (!params.stroke)
        return {};
    // Half of the widened stroke lies outside the edge: a line width of 1 is stroked 2 wide,
    // reaches 1 past the edge and gets an outset of 2 with the margin.
    const qreal reach = (params.stroke->lineWidth + 1) / 2 + antialiasMargin;
    return QMarginsF(reach, reach, reach, reach);
}

} // namespace

BackgroundShapeGeometry backgroundShapeGeometry(const QRectF& frame, const BackgroundShapeParams& params,
                                                double hover, ui::Appearance appearance)
{
    const bool dark = appearance == ui::Appearance::dark;
    BackgroundShapeGeometry g;
    g.shape = ui::continuousRoundedRect(frame, params.cornerRadius);
    g.fill = params.backgroundColor.resolved(dark);
    g.hoverLayer = QColor(0, 0, 0);
    // The level is clamped first, so a value outside 0 to 1 cannot push the opacity out of range;
    // a level of 0.5 gives 0.035.
    g.hoverLayer.setAlphaF(float(hoverDarkening * std::clamp(hover, 0.0, 1.0)));
    if (params.stroke) {
        g.strokeWidth = params.stroke->lineWidth + 1;
        g.strokeColor = params.stroke->color.resolved(dark);
        g.outset = strokeOutset(params);
    }
    return g;
}

void strokeOutside(QPainter& painter, const QPainterPath& shape, const QPen& pen, const QRectF& inside)
{
    const qreal reach = pen.widthF() + antialiasMargin;
    QPainterPath outside;
    outside.addRect(shape.boundingRect().adjusted(-reach, -reach, reach, reach));
    QPainterPath hole;
    hole.addRect(inside);
    painter.save();
    // The clip is a rectangle large enough for the whole stroke minus `inside`. Intersecting keeps
    // any clip the caller had set, and the save and restore around it stop this one from leaking
    // out.
    painter.setClipPath(outside.subtracted(hole), Qt::IntersectClip);
    painter.strokePath(shape, pen);
    painter.restore();
}

BackgroundShape::BackgroundShape(const BackgroundShapeParams& params, bool hovered, QWidget* parent)
    : QWidget(parent), m_params(params), m_hoverLevel(hovered ? 1 : 0)
{
    // During construction virtual calls resolve to this class's versions, so this covers the
    // border only and not what a subclass adds.
    refreshUnderlay();
}

void BackgroundShape::setParams(const BackgroundShapeParams& params)
{
    if (params == m_params)
        return;
    // Compared before the assignment, which would otherwise hide the difference.
    const bool strokeChanged = params.stroke != m_params.stroke;
    m_params = params;
    if (strokeChanged)
        refreshUnderlay();
    update();
}

void BackgroundShape::setHoverLevel(double level)
{
    if (level == m_hoverLevel)
        return;
    m_hoverLevel = level;
    update();
}

QPainterPath BackgroundShape::shape() const
{
    return ui::continuousRoundedRect(rect(), m_params.cornerRadius);
}

BackgroundShapeGeometry BackgroundShape::currentGeometry() const
{
    return backgroundShapeGeometry(rect(), m_params, m_hoverLevel, ui::Theme::appearanceOf(this));
}

QMarginsF BackgroundShape::underlayOutset() const
{
    return strokeOutset(m_params);
}

void BackgroundShape::paintUnderlay(QPainter& painter)
{
    if (!m_params.stroke)
        return;
    const BackgroundShapeGeometry g = currentGeometry();
    painter.strokePath(g.shape,
                       QPen(g.strokeColor, g.strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

void BackgroundShape::refreshUnderlay()
{
    const QMarginsF outset = underlayOutset();
    // Nothing beneath needs no layer; a widget that has one already gets its underlay cleared.
    if (outset.isNull() && !graphicsEffect())
        return;
    ui::LayerUnderlay underlay;
    if (!outset.isNull()) {
        underlay.outset = outset;
        // The callback reads the parameters when it runs, so a new corner radius needs no new
        // underlay.
        underlay.paint = [this](QPainter& painter) { paintUnderlay(painter); };
    }
    // With no outset the default-built underlay replaces the old one, which removes a border that
    // was taken away.
    ui::layer(this)->setUnderlay(std::move(underlay));
}

void BackgroundShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const BackgroundShapeGeometry g = currentGeometry();
    painter.fillPath(g.shape, g.fill);
    painter.fillPath(g.shape, g.hoverLayer);
    paintContent(painter);
}

void BackgroundShape::paintContent(QPainter&) {}

} // namespace kairu
