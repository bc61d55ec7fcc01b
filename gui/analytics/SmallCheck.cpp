/*
 * Draws a small round check, either straight into another widget's painter or as a widget of its
 * own. The ring straddles the circle's edge, and a widget's paint event is clipped to its bounds,
 * so the widget paints the inner part itself and leaves the outer part to an underlay on its
 * layer. Both passes share one disc-and-ring routine and the same frame, so the two parts meet.
 */
#include "gui/analytics/SmallCheck.h"

#include "app/design/Palette.h"
#include "gui/design/AssetImages.h"
#include "gui/design/Boxes.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QRegion>
#include <cmath>

namespace kairu {

namespace {

void paintDiscAndRing(QPainter& painter, const QRectF& frame, const QWidget* widget)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = centredSquare(frame, SmallCheck::side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::color(DSWhite(), widget));
    painter.drawEllipse(circle);
    // The stroke is centred on a circle of radius 7, so at a width of 2 it covers radii 6 to 8.
    QPen ring(ui::color(DSLightGray(), widget), SmallCheck::outlineWidth, Qt::SolidLine, Qt::FlatCap,
              Qt::MiterJoin);
    ring.setMiterLimit(10);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    painter.restore();
}

void paintMark(QPainter& painter, const QRectF& frame, bool isActive, const QWidget* widget)
{
    // Transparent rather than left out: the mark keeps its place either way.
    if (isActive)
        paintTemplateAsset(painter, centredSquare(frame, SmallCheck::markSide), QStringLiteral("check"),
                           ui::color(DSMutedForeground(), widget));
}

} // namespace

void paintSmallCheck(QPainter& painter, const QRectF& frame, bool isActive, const QWidget* widget)
{
    // The disc is opaque paint beneath the mark, so it has to come first.
    paintDiscAndRing(painter, frame, widget);
    paintMark(painter, frame, isActive, widget);
}

SmallCheck::SmallCheck(bool isActive, QWidget* parent) : QWidget(parent), m_isActive(isActive)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The ring's outer half lies past the edges; beneath them only that part is painted, the rest is the
    // check's own.
    const int reach = int(std::ceil(outlineWidth / 2));
    ui::layer(this)->setUnderlay(
        {QMarginsF(reach, reach, reach, reach), [this, reach](QPainter& painter) {
             painter.save();
             // For a 14 by 14 widget and a reach of 1 the clip is a 16 by 16 square less the
             // widget's own area, which leaves a frame one point wide.
             painter.setClipRegion(QRegion(rect().adjusted(-reach, -reach, reach, reach)) - QRegion(rect()));
             paintDiscAndRing(painter, QRectF(rect()), this);
             painter.restore();
         }});
}

void SmallCheck::setActive(bool isActive)
{
    if (isActive == m_isActive)
        return;
    m_isActive = isActive;
    // The underlay holds no mark, so repainting the widget is enough.
    update();
}

QSize SmallCheck::sizeHint() const
{
    return squareHint(side);
}

void SmallCheck::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSmallCheck(painter, QRectF(rect()), m_isActive, this);
}

} // namespace kairu
