#include "gui/analytics/ShrinkToFit.h"

#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace kairu {

ui::TextStyle shrinkToFit(const QString& text, ui::TextStyle style, qreal width, qreal minimumScale)
{
    style.lineLimit = 1;
    const qreal natural = ui::measureText(text, style).width();
    if (natural <= width || natural <= 0)
        return style;
    const qreal smallest = style.size * minimumScale;
    // Widths grow about in step with the size; the glyphs' rounding may want a little less.
    qreal size = std::max(smallest, style.size * width / natural);
    constexpr qreal step = 0.25;
    for (style.size = size; style.size > smallest && ui::measureText(text, style).width() > width;)
        style.size = std::max(smallest, style.size - step);
    return style;
}

} // namespace kairu
