/*
 * Resolves catalogue images to files and has the icon code render them, as a pixmap or straight
 * into a painter.
 */
#include "gui/design/AssetImages.h"

#include "app/design/AssetCatalogue.h"
#include "platform/ui/Icons.h"

#include <QPainter>

namespace kairu {

namespace {
// Without a tint the picture keeps its own colours, so `tint` has no effect on images that are not
// templates.
std::optional<QColor> tintOf(const ImageResource& resource, const QColor& tint)
{
    return isTemplateImage(resource) ? std::optional<QColor>(tint) : std::nullopt;
}
} // namespace

QPixmap assetPixmap(const ImageResource& resource, const QSizeF& size, qreal pixelRatio, const QColor& tint)
{
    return ui::Icons::pixmap(imageFile(resource), size, pixelRatio, tintOf(resource, tint));
}

void paintAsset(QPainter& painter, const QRectF& box, const ImageResource& resource, const QColor& tint)
{
    ui::Icons::paint(painter, box, imageFile(resource), tintOf(resource, tint));
}

void paintTemplateAsset(QPainter& painter, const QRectF& box, const QString& name, const QColor& tint)
{
    // The tint bypasses `tintOf`, so the image's kind is not consulted.
    ui::Icons::paint(painter, box, imageFile(ImageResource{name, resourceBundle()}), tint);
}

} // namespace kairu
