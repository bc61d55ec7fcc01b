/*
 * Paints one named image in one tint across a fixed square widget; both are set at construction,
 * and the colour is looked up again at each paint.
 */
#include "gui/preferences/TemplateImageView.h"

#include "gui/design/AssetImages.h"
#include "platform/ui/Theme.h"

#include <QPainter>

namespace kairu {

TemplateImageView::TemplateImageView(ImageResource image, ui::NamedColor tint, int size, QWidget* parent)
    : QWidget(parent), m_image(std::move(image)), m_tint(std::move(tint))
{
    // The image is drawn into rect(), so this size is also the size of the drawing.
    setFixedSize(size, size);
}

void TemplateImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Resolved now, so the colour follows the scheme.
    paintTemplateAsset(painter, QRectF(rect()), m_image.name, ui::color(m_tint, this));
}

} // namespace kairu
