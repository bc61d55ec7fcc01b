/*
 * Lays out and paints the connector between days. geometry() turns a shape and a width into
 * rectangles stacked from the top (ring, line frame, ring) and two fade flags. Both sizeHint() and
 * paintEvent() rely on it, so the height asked for matches what is painted. The rings go straight
 * onto the widget, while the line and label pass through an image, so the fade can erase them
 * without touching what lies behind.
 */
#include "gui/timeline/DottedTimelineRange.h"

#include "app/design/Palette.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextStyle.h"
#include "platform/ui/Theme.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kairu {

namespace {

// Used for measuring in geometry() and for drawing in paintEvent(); the two must agree or the
// number would not fit its border.
ui::TextStyle labelStyle()
{
    ui::TextStyle style;
    style.weight = ui::FontWeight::bold;
    style.color = DSGray();
    style.lineLimit = 1;
    return style;
}

} // namespace

DottedTimelineRange::DottedTimelineRange(DottedRangeShape shape, QWidget* parent)
    : QWidget(parent), m_shape(shape)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

qreal DottedTimelineRange::spaceMax(DottedRangeShape::Spacing spacing)
{
    return spacing == DottedRangeShape::Spacing::Narrow ? 72 : 600;
}

qreal DottedTimelineRange::lineHeight(const DottedRangeShape& shape)
{
    // Narrow is 72 for any count, as its cap equals the minimum. Otherwise 2 days give 72, 10 give
    // 240, and 25 or more stay at 600.
    return std::min(spaceMax(shape.spacing), std::max(minimumLine, double(shape.count) * space));
}

DottedTimelineRangeGeometry DottedTimelineRange::geometry(const DottedRangeShape& shape, qreal width)
{
    using V = DottedRangeShape::Variant;
    DottedTimelineRangeGeometry g;
    // An infinite or NaN width falls back to 200, and a smaller one is raised to it, so in a
    // narrower widget the right part is clipped rather than squeezed.
    const qreal w = std::isfinite(width) ? std::max(width, frameWidth) : frameWidth;
    const qreal centre = w / 2;
    qreal y = 0;
    if (shape.type == V::top || shape.type == V::full) {
        g.topRing = QRectF(centre - topRingSide / 2, 0, topRingSide, topRingSide);
        // With a top ring the line starts at 16 + 8 = 24, without one at 0.
        y = g.topRing.bottom() + stackSpacing;
    }
    const qreal h = lineHeight(shape);
    g.lineFrame = QRectF(centre - frameWidth / 2, y, frameWidth, h);
    g.line = QRectF(centre - 1, y, 2, h);
    const QSizeF text = ui::measureText(QString::number(shape.count), labelStyle());
    // Padding of 16 at the sides and 12 above and below. A 20 × 15 number gives a 52 × 39 label;
    // the border, 8 further in, is 36 × 23 and leaves the number 8 at the sides and 4 above and
    // below.
    const QRectF padded(0, 0, text.width() + 32, text.height() + 24);
    QRectF label = padded;
    // Centred 30 to the right of the line, so the border of a 20-wide number starts 12 from the
    // line's centre.
    label.moveCenter(g.lineFrame.center() + QPointF(labelOffset, 0));
    g.labelText = QRectF(label.topLeft() + QPointF(16, 12), text);
    g.labelBorder = label.adjusted(8, 8, -8, -8);
    y = g.lineFrame.bottom();
    if (shape.type == V::bottom || shape.type == V::full) {
        g.bottomRing = QRectF(centre - bottomRingSide / 2, y + stackSpacing, bottomRingSide, bottomRingSide);
        y = g.bottomRing.bottom();
    }
    // A full shape with a 72 line comes to 16 + 8 + 72 + 8 + 15 = 119.
    g.height = y;
    // An end fades exactly when it has no ring: middle fades at both, full at neither.
    g.fadesAtTop = shape.type == V::middle || shape.type == V::bottom;
    g.fadesAtBottom = shape.type == V::middle || shape.type == V::top;
    return g;
}

QSize DottedTimelineRange::sizeHint() const
{
    // The height does not depend on the width, so the natural width serves for any.
    const DottedTimelineRangeGeometry g = geometry(m_shape, frameWidth);
    return QSize(int(frameWidth), int(std::ceil(g.height)));
}

QSize DottedTimelineRange::minimumSizeHint() const
{
    return sizeHint();
}

void DottedTimelineRange::paintEvent(QPaintEvent*)
{
    const DottedTimelineRangeGeometry g = geometry(m_shape, width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor light = ui::color(DSLightGray(), this);
    QPen ring(light, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    // Stroked on the shape's edge, so the ring's line lies half inside its frame.
    if (!g.topRing.isEmpty())
        painter.drawEllipse(g.topRing);
    if (!g.bottomRing.isEmpty())
        painter.drawEllipse(g.bottomRing);

    // The line and its label are drawn on a layer of their own, which the fade then masks.
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels to stay sharp: at ratio 2 a 200 × 72 frame takes 400 × 144. With the
    // ratio set on the image, drawing still uses points.
    QImage layer((g.lineFrame.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        // The enclosing block ends this painter before the finished layer is drawn onto the
        // widget.
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        // The geometry is in widget coordinates; this moves the line frame's corner to the layer's
        // origin.
        p.translate(-g.lineFrame.topLeft());
        // The round caps add half the pen's width at each end of a dash, so it looks 10 long with
        // gaps of 6.
        QPen dashed(light, 2, Qt::CustomDashLine, Qt::RoundCap, Qt::MiterJoin);
        dashed.setDashPattern({dash / 2, dash / 2}); // in pen widths: 8 points on, 8 off
        dashed.setDashOffset(0);
        p.setPen(dashed);
        p.drawLine(g.line.topLeft(), g.line.bottomRight());
        ui::TextLayout(QString::number(m_shape.count), labelStyle())
            .draw(p, g.labelText.topLeft(), ui::color(DSGray(), this));
        p.setPen(QPen(light, 2));
        p.drawPath(ui::continuousRoundedRect(g.labelBorder, 3));
        // The fade and its fill are measured from the layer's own origin, so the shift has to go
        // first.
        p.resetTransform();
        QLinearGradient fade(QPointF(0, 0), QPointF(0, g.lineFrame.height()));
        fade.setColorAt(0, g.fadesAtTop ? Qt::transparent : Qt::white);
        // Each fade takes a fifth of the height: 14.4 points of a 72 line.
        fade.setColorAt(0.2, Qt::white);
        fade.setColorAt(0.8, Qt::white);
        fade.setColorAt(1, g.fadesAtBottom ? Qt::transparent : Qt::white);
        // Keeps what is already drawn in proportion to the gradient's alpha: white leaves it
        // whole, transparent erases it, and the gradient's own colour does not show.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.fillRect(QRectF(QPointF(0, 0), g.lineFrame.size()), fade);
    }
    painter.drawImage(g.lineFrame.topLeft(), layer);
}

} // namespace kairu
