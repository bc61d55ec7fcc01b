/*
 * Computes where an axis label's lines and today's dot go, and paints them there. The free
 * functions build a painter object for a single call, while a caller with many labels keeps one
 * `OverviewXLabelPainter` and reuses its font and metrics.
 */
#include "gui/analytics/OverviewXLabelPainting.h"

#include "app/design/Constant.h"
#include "platform/ui/Fonts.h"

#include <QPainter>

namespace kairu {

QFont overviewXLabelFont()
{
    return ui::Fonts::font(CONSTANT::FONT_SIZE::XXXS, ui::FontWeight::bold);
}

OverviewXLabelGeometry overviewXLabelGeometry(const OverviewXLabel& label, const QRectF& cell)
{
    return OverviewXLabelPainter().geometry(label, cell);
}

void paintOverviewXLabel(QPainter& painter, const OverviewXLabel& label, const QRectF& cell,
                         const QColor& textColor, const QColor& dotColor)
{
    OverviewXLabelPainter().paint(painter, label, cell, textColor, dotColor);
}

// `m_metrics` is built from `m_font`, so the font must stay declared first in the class.
OverviewXLabelPainter::OverviewXLabelPainter() : m_font(overviewXLabelFont()), m_metrics(m_font) {}

OverviewXLabelGeometry OverviewXLabelPainter::geometry(const OverviewXLabel& label, const QRectF& cell) const
{
    OverviewXLabelGeometry geometry;
    // `y` moves down one line height per line and ends where the dot starts: with a cell top of 0,
    // a height of 10 and two lines, the lines start at 0 and 10 and the dot at 20.
    double y = cell.top();
    for (const QString& line : label.lines) {
        const double width = m_metrics.horizontalAdvance(line);
        geometry.lines.append(QRectF(cell.center().x() - width / 2, y, width, m_metrics.height()));
        y += m_metrics.height();
    }
    if (label.today)
        geometry.dot = QRectF(cell.center().x() - overviewXLabelDotSize / 2, y, overviewXLabelDotSize,
                              overviewXLabelDotSize);
    return geometry;
}

void OverviewXLabelPainter::paint(QPainter& painter, const OverviewXLabel& label, const QRectF& cell,
                                  const QColor& textColor, const QColor& dotColor) const
{
    // A hidden label away from today paints nothing.
    if (!label.shown && !label.today)
        return;
    // The geometry includes the lines of a hidden label too, so today's dot keeps its place
    // whether or not the text is shown.
    const OverviewXLabelGeometry geometry = this->geometry(label, cell);
    painter.setRenderHint(QPainter::Antialiasing);
    if (label.shown) {
        painter.setFont(m_font);
        painter.setPen(textColor);
        for (qsizetype i = 0; i < label.lines.size(); ++i)
            painter.drawText(geometry.lines.at(i), Qt::AlignCenter | Qt::TextDontClip, label.lines.at(i));
    }
    if (!geometry.dot.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(dotColor);
        painter.drawEllipse(geometry.dot);
    }
}

} // namespace kairu
