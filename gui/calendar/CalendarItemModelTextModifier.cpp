/*
 * Chooses the text colour of a calendar block and draws a laid-out text with it. Events get a
 * shade of their own background and no shadow; other blocks get white text over a blurred copy of
 * the glyphs. The blur is the costly part, so draw() can take it from an image the caller keeps.
 */
#include "gui/calendar/CalendarItemModelTextModifier.h"

#include "app/calendar/types/NewCalendarItemModel.h"
#include "platform/ui/Blur.h"
#include "platform/ui/TextLayout.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kairu {

QColor CalendarItemModelTextModifier::color(ui::Appearance appearance) const
{
    if (!m_model.isCalendar())
        return Qt::white;
    const bool dark = appearance == ui::Appearance::dark;
    return ui::addingBrightness(m_model.background().resolved(dark), dark ? darkBrightness : lightBrightness);
}

std::optional<ui::Shadow> CalendarItemModelTextModifier::shadow() const
{
    if (m_model.isCalendar())
        return std::nullopt;
    QColor black(Qt::black);
    black.setAlphaF(float(shadowOpacity));
    return ui::Shadow{black, shadowRadius, {}};
}

ui::TextStyle CalendarItemModelTextModifier::apply(ui::TextStyle style) const
{
    style.color = {color(ui::Appearance::light), color(ui::Appearance::dark)};
    return style;
}

void CalendarItemModelTextModifier::draw(QPainter& painter, const ui::TextLayout& layout,
                                         const QPointF& topLeft, ui::Appearance appearance, double opacity,
                                         QImage* glowCache) const
{
    if (layout.lineCount() == 0)
        return;
    if (const std::optional<ui::Shadow> glow = shadow()) {
        // The glyphs themselves blurred, under the text: it keeps white text readable on pale categories.
        const int extent = ui::blurExtent(glow->radius);
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        QImage image;
        // Only the ratio is compared, so the owner of the cache has to clear it when the text, its
        // style or its layout changes.
        if (glowCache && !glowCache->isNull() && glowCache->devicePixelRatioF() == ratio) {
            image = *glowCache;
        } else {
            qreal right = 0;
            for (int i = 0; i < layout.lineCount(); ++i)
                right = std::max(right, layout.lineRect(i).right());
            // Room for the blur on every side: with an extent of 4, a text 50 by 12 needs 58 by
            // 20, which is 116 by 40 pixels at a ratio of 2.
            const QSizeF size(right + 2 * extent, layout.size().height() + 2 * extent);
            image = QImage(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
                           QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            {
                // The inner scope ends this painter before the blur changes the image's pixels.
                QPainter glyphs(&image);
                glyphs.setRenderHint(QPainter::Antialiasing);
                // Drawn opaque; the shadow's alpha is applied when the image is painted, so one
                // kept image serves any opacity.
                layout.draw(glyphs, QPointF(extent, extent), QColor(glow->color.rgb()));
            }
            // The blur works on the image's pixels, so its sigma grows with the ratio.
            ui::gaussianBlur(image, ui::blurSigma(glow->radius) * ratio);
            if (glowCache)
                *glowCache = image;
        }
        painter.save();
        // With the painter at 1, a shadow alpha of 0.5 and an opacity of 0.5 give 0.25.
        painter.setOpacity(painter.opacity() * glow->color.alphaF() * opacity);
        painter.drawImage(topLeft + glow->offset - QPointF(extent, extent), image);
        painter.restore();
    }
    QColor text = color(appearance);
    text.setAlphaF(float(text.alphaF() * opacity));
    layout.draw(painter, topLeft, text);
}

} // namespace kairu
