/*
 * Chooses the caption style from the button's rank and appearance, and paints a caption with it,
 * centred by its measured size.
 */
#include "gui/design/MainButtonStyle.h"

#include "app/design/Constant.h"
#include "gui/design/Boxes.h"
#include "gui/design/Silhouette.h"
#include "platform/ui/TextLayout.h"

#include <QPainter>

namespace kairu {

MainButtonStyle mainButtonStyle(bool isPrimary, bool isDark)
{
    MainButtonStyle style;
    style.text.size = CONSTANT::FONT_SIZE::SM;
    style.text.weight = ui::FontWeight::bold;
    style.text.tracking = 0.2;
    style.text.upperCase = true;
    style.text.lineLimit = 1;
    // The blur radius is 5 in the dark appearance and 3 otherwise. Other captions leave the
    // optional empty, which the painting below takes as no shadow.
    if (isPrimary)
        style.shadow = ui::Shadow{QColor(0, 0, 0, 128), isDark ? 5.0 : 3.0, QPointF()};
    return style;
}

void paintMainButtonCaption(QPainter& painter, const QRectF& frame, const QString& caption,
                            const MainButtonStyle& style, const QColor& color)
{
    const ui::TextLayout layout(caption, style.text);
    const QRectF box = centredIn(frame, layout.size());
    if (style.shadow) {
        // Painted before the text so that it lies underneath. The silhouette draws the same layout
        // at the same corner, which keeps both aligned, and takes the device pixel ratio into
        // account for scaled screens.
        paintSilhouette(painter,
                        blurredSilhouette(box, style.shadow->radius, painter.device()->devicePixelRatioF(),
                                          style.shadow->color,
                                          [&](QPainter& p) { layout.draw(p, box.topLeft(), Qt::black); }));
    }
    layout.draw(painter, box.topLeft(), color);
}

} // namespace kairu
