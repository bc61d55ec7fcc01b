/*
 * Resolves what a widget paints with: a background fill over the whole container, and item colours
 * that depend on the rendering mode.
 */
#include "platform/widgetkit/WidgetRenderContext.h"

#include <QPainter>

namespace kairu {

WidgetRenderContext::WidgetRenderContext(WidgetFamily family, WidgetRenderingMode mode, QColor accentColor,
                                         QColor primaryTint)
    : m_family(family), m_mode(mode), m_accent(accentColor), m_primaryTint(primaryTint)
{
}

void WidgetRenderContext::widgetBackground(QPainter& painter, const QColor& color) const
{
    if (color.alpha() == 0)
        return;
    painter.fillRect(container(), color);
}

QColor WidgetRenderContext::color(const QColor& natural, bool accentGroup) const
{
    if (m_mode != WidgetRenderingMode::accented)
        return natural;
    QColor tinted = accentGroup ? m_accent : m_primaryTint;
    // The two opacities multiply, so an item at 0.5 under a tint at 0.5 is drawn at 0.25.
    tinted.setAlphaF(tinted.alphaF() * natural.alphaF());
    return tinted;
}

} // namespace kairu
