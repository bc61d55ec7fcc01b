/*
 * Lets the base class paint the text, then draws a line under it in the text's colour, no wider
 * than the widget.
 */
#include "gui/design/UnderlinedText.h"

#include "platform/ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kairu {

void UnderlinedText::paintEvent(QPaintEvent* event)
{
    ui::Text::paintEvent(event);
    const QFontMetricsF metrics(textStyle().font());
    const qreal width = std::min<qreal>(metrics.horizontalAdvance(text()), this->width());
    // Baseline of a vertically centred line: height 20, ascent 12 and descent 4 give 14.
    const qreal baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
    const qreal y = baseline + std::max<qreal>(1, metrics.underlinePos());
    const qreal x = (this->width() - width) / 2;
    QPainter painter(this);
    painter.setPen(QPen(ui::color(textStyle().color, this), std::max<qreal>(1, metrics.lineWidth())));
    painter.drawLine(QPointF(x, y), QPointF(x + width, y));
}

} // namespace kairu
