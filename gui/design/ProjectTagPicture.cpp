#include "gui/design/ProjectTagPicture.h"

#include "gui/design/Boxes.h"
#include "gui/design/Disc.h"
#include "gui/design/SmallCaret.h"
#include "platform/ui/Paint.h"
#include "platform/ui/KeptPictures.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextLayoutCache.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QTransform>
#include <cmath>
#include <optional>

namespace kairu {

namespace {

std::shared_ptr<const ui::TextLayout> laidOut(ui::TextLayoutCache* cache, const QString& text,
                                              const ui::TextStyle& style, qreal width)
{
    if (cache)
        return cache->layout(text, style, width);
    return std::make_shared<const ui::TextLayout>(text, style, width);
}

// Where the painter's origin falls on whole device pixels, the transform that puts an image's pixels onto the
// device's ones with its top left `margin` pixels above and left of that origin: a picture drawn with the
// painter's scale blends there into the pixels the drawing itself would make. Empty when the painter does
// more (a turn, an opacity, a clip of its own, a device other than an image).
std::optional<QTransform> devicePixelPlacement(QPainter& painter, int margin)
{
    if (!painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster ||
        painter.opacity() != 1 || painter.hasClipping() ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    const QTransform device = painter.deviceTransform();
    const QPointF at = device.map(QPointF(0, 0)) - QPointF(margin, margin);
    if (device.type() > QTransform::TxScale || device.m11() != device.m22() || device.m11() <= 0 ||
        at.x() != std::round(at.x()) || at.y() != std::round(at.y()))
        return std::nullopt;
    // What the device adds to the painter's own transform (its pixel ratio), undone.
    const QTransform deviceOnly = painter.worldTransform().inverted() * device;
    return QTransform::fromTranslate(at.x(), at.y()) * deviceOnly.inverted();
}

} // namespace

ProjectTagPicture::ProjectTagPicture(ProjectTagItem::Props props, ui::TextLayoutCache* cache)
    : m_props(std::move(props)), m_cache(cache)
{
    m_titleWidth = laidOut(m_cache, m_props.project.title, ProjectTagItem::titleStyle(m_props.color),
                           ui::TextLayout::unbounded)
                       ->size()
                       .width();
}

QSize ProjectTagPicture::sizeHint() const
{
    return QSize(int(std::ceil(projectTagWidth(m_titleWidth, m_props.withCaret))),
                 int(ProjectTagItem::chipHeight(m_props.withCaret)));
}

QPainterPath ProjectTagPicture::capsule(qreal width) const
{
    const qreal h = ProjectTagItem::chipHeight(m_props.withCaret);
    return ui::continuousRoundedRect(QRectF(0, 0, width, h), h * 0.5);
}

QPen ProjectTagPicture::outlinePen(bool dark) const
{
    return QPen(m_props.color.withOpacity(ProjectTagItem::outlineOpacity).resolved(dark),
                ProjectTagItem::lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

const ui::TextLayout& ProjectTagPicture::title(qreal width) const
{
    if (!m_title || m_titleLaidOutAt != width) {
        m_title = laidOut(m_cache, m_props.project.title, ProjectTagItem::titleStyle(m_props.color), width);
        m_titleLaidOutAt = width;
    }
    return *m_title;
}

void ProjectTagPicture::paint(QPainter& painter, qreal width, bool dark) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const ProjectTagGeometry g = projectTagGeometry(width, m_titleWidth, m_props.withCaret);

    paintDisc(painter, g.dot, ProjectTagItem::dotSide,
              ProjectTagItem::dotColor(m_props.project).resolved(dark));
    paintDisc(painter, g.dot, ProjectTagItem::dotSide,
              ui::NamedColor::fixed(Qt::white).withOpacity(ProjectTagItem::dotLightening).resolved(dark));

    const ui::TextLayout& text = title(g.titleBox.width());
    text.draw(painter, centredIn(g.titleBox, text.size()).topLeft(),
              ProjectTagItem::titleStyle(m_props.color).color.resolved(dark));
    if (m_props.withCaret)
        strokeCaret(painter, g.caretFrame.center(), ProjectTagItem::caretSize, 90,
                    m_props.color.withOpacity(ProjectTagItem::caretOpacity).resolved(dark),
                    ProjectTagItem::lineWidth);
    paintOutline(painter, width, dark);
    painter.restore();
}

void ProjectTagPicture::paintOutline(QPainter& painter, qreal width, bool dark) const
{
    // The stroke has enough edge spans for Qt to split them over its shared thread pool and wait for it, for
    // every chip of a list. A picture of it, kept per size, colour and scale, is blended here instead: on
    // the drawing's own whole pixels it gives the stroke's pixels exactly (each pixel's coverage times the
    // colour, over what lies below).
    const QPen pen = outlinePen(dark);
    const qreal scale = painter.deviceTransform().m11();
    const int margin = int(std::ceil(pen.widthF() / 2 * scale)) + 1;
    const std::optional<QTransform> blit = devicePixelPlacement(painter, margin);
    if (!blit) {
        painter.strokePath(capsule(width), pen);
        return;
    }
    const qreal height = ProjectTagItem::chipHeight(m_props.withCaret);
    const QString key = QStringLiteral("kairu-chip-outline:%1:%2:%3:%4:%5")
                            .arg(width)
                            .arg(height)
                            .arg(pen.widthF())
                            .arg(pen.color().rgba64().toArgb32(), 0, 16)
                            .arg(scale);
    QPixmap outline;
    if (!ui::findKeptPicture(key, &outline)) {
        QImage image(int(std::ceil(width * scale)) + 2 * margin, int(std::ceil(height * scale)) + 2 * margin,
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter picture(&image);
        picture.setRenderHint(QPainter::Antialiasing);
        picture.translate(margin, margin);
        picture.scale(scale, scale);
        picture.strokePath(capsule(width), pen);
        picture.end();
        outline = QPixmap::fromImage(std::move(image));
        ui::keepPicture(key, outline);
    }
    painter.save();
    painter.setWorldTransform(*blit);
    // A pixel ratio undone inexactly would sample the picture between pixels: then the stroke itself.
    const QTransform placed = painter.deviceTransform();
    if (placed.type() > QTransform::TxTranslate || placed.dx() != std::round(placed.dx()) ||
        placed.dy() != std::round(placed.dy())) {
        painter.restore();
        painter.strokePath(capsule(width), pen);
        return;
    }
    painter.drawPixmap(QPointF(0, 0), outline);
    painter.restore();
}

} // namespace kairu
