#pragma once

#include "app/design/ImageResource.h"

#include <QColor>
#include <QPixmap>

class QPainter;

namespace kairu {

// An image of the asset catalogue drawn `size` logical pixels large; interface icons take `tint`, the app's
// own pictures keep their colours. An image the catalogue lacks draws nothing (logged once).
QPixmap assetPixmap(const ImageResource& resource, const QSizeF& size, qreal pixelRatio, const QColor& tint);
void paintAsset(QPainter& painter, const QRectF& box, const ImageResource& resource, const QColor& tint);
// The catalogue's image `name` drawn as a template image in `tint`, whatever kind of image it is.
void paintTemplateAsset(QPainter& painter, const QRectF& box, const QString& name, const QColor& tint);

} // namespace kairu
