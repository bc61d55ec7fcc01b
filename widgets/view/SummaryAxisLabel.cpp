/*
 * Works out where the lines and the dot of one chart label go, then draws them there. Measuring
 * and painting use the same cached font for the text size, and the geometry holds one box for each
 * line, empty lines included, so paint can pair boxes and lines by index.
 */
#include "widgets/view/SummaryAxisLabel.h"

#include "app/design/Palette.h"
#include "platform/ui/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

// A month paints thirty labels in one of two sizes: their fonts and metrics are made once.
struct AxisLabelFont
{
    // Declared in this order because the metrics are built from the font, and members are set up
    // in order of declaration.
    qreal size;
    QFont font;
    QFontMetricsF metrics;

    explicit AxisLabelFont(qreal size)
        : size(size), font(ui::Fonts::font(size, ui::FontWeight::bold)), metrics(font)
    {
    }
};

const AxisLabelFont& axisLabelFont(qreal size)
{
    static const AxisLabelFont small(4);
    static const AxisLabelFont regular(6);
    if (size == small.size)
        return small;
    if (size == regular.size)
        return regular;
    // Any other size shares one slot per thread. The returned reference holds only until the same
    // thread asks for a different such size.
    thread_local std::optional<AxisLabelFont> other;
    if (!other || other->size != size)
        other.emplace(size);
    return *other;
}

} // namespace

QStringList SummaryAxisLabel::shownTexts() const
{
    QStringList shown;
    for (const QString& line : lines)
        if (!line.isEmpty())
            shown.append(line);
    return shown;
}

SummaryAxisLabelGeometry SummaryAxisLabel::geometry(const QRectF& slot) const
{
    const AxisLabelFont& font = axisLabelFont(textSize);
    const qreal centre = slot.center().x();
    SummaryAxisLabelGeometry geometry;
    qreal y = slot.top();
    qreal widest = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            y += lineSpacing;
        // An empty line has zero width but the full height, so it still moves the next one down.
        // With a line height of 8 from a slot top of 0, two lines take 0 to 8 and 9 to 17.
        const qreal width = font.metrics.horizontalAdvance(lines.at(i));
        geometry.lines.append(QRectF(centre - width / 2, y, width, font.metrics.height()));
        widest = qMax(widest, width);
        y += font.metrics.height();
    }
    geometry.label = QRectF(centre - widest / 2, slot.top(), widest, y - slot.top());
    // On whole pixels: a dot a few pixels across blurs into the background anywhere else.
    if (dot)
        geometry.dot =
            QRectF(std::round(centre - dot->size / 2),
                   std::round(geometry.label.bottom() - dot->size + dot->offset), dot->size, dot->size);
    return geometry;
}

void SummaryAxisLabel::paint(QPainter& painter, const QRectF& slot, const WidgetRenderContext& render,
                             bool dark) const
{
    const SummaryAxisLabelGeometry geometry = this->geometry(slot);
    const AxisLabelFont& font = axisLabelFont(textSize);
    painter.setFont(font.font);
    painter.setPen(render.color(DSBlack().resolved(dark)));
    // drawText takes the baseline, hence the ascent added to the top of each box.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lines.at(i).isEmpty())
            painter.drawText(
                QPointF(geometry.lines.at(i).left(), geometry.lines.at(i).top() + font.metrics.ascent()),
                lines.at(i));
    if (dot) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(render.color(dot->color.resolved(dark), true));
        painter.drawEllipse(geometry.dot);
    }
}

} // namespace kairu
