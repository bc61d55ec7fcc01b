#include "gui/analytics/OverviewXLabelPainting.h"

#include "app/design/Constant.h"
#include "platform/ui/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kairu {

QFont overviewXLabelFont()
{
    return ui::Fonts::font(CONSTANT::FONT_SIZE::XXXS, ui::FontWeight::bold);
}

OverviewXLabelGeometry overviewXLabelGeometry(const OverviewXLabel& label, const QRectF& cell)
{
    const QFontMetricsF metrics(overviewXLabelFont());
    OverviewXLabelGeometry geometry;
    double y = cell.top();
    for (const QString& line : label.lines) {
        const double width = metrics.horizontalAdvance(line);
        geometry.lines.append(QRectF(cell.center().x() - width / 2, y, width, metrics.height()));
        y += metrics.height();
    }
    if (label.today)
        geometry.dot = QRectF(cell.center().x() - overviewXLabelDotSize / 2, y, overviewXLabelDotSize,
                              overviewXLabelDotSize);
    return geometry;
}

void paintOverviewXLabel(QPainter& painter, const OverviewXLabel& label, const QRectF& cell,
                         const QColor& textColor, const QColor& dotColor)
{
    const OverviewXLabelGeometry geometry = overviewXLabelGeometry(label, cell);
    painter.setRenderHint(QPainter::Antialiasing);
    if (label.shown) {
        painter.setFont(overviewXLabelFont());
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
