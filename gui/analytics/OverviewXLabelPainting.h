#pragma once

#include "app/analytics/OverviewXLabel.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QRectF>

class QPainter;

namespace kairu {

// Where an x label's parts go in its cell: its lines stacked from the top of the cell, each centred on it,
// and, for today, a 4-point dot just under the last line (empty otherwise).
struct OverviewXLabelGeometry
{
    QList<QRectF> lines;
    QRectF dot;
};

constexpr double overviewXLabelDotSize = 4;

// 8-point bold, as the chart's own texts.
QFont overviewXLabelFont();
OverviewXLabelGeometry overviewXLabelGeometry(const OverviewXLabel& label, const QRectF& cell);
// The lines in `textColor` (nothing when the label is hidden) and today's dot in `dotColor`.
void paintOverviewXLabel(QPainter& painter, const OverviewXLabel& label, const QRectF& cell,
                         const QColor& textColor, const QColor& dotColor);

// Places and paints many labels as the functions above do, with the font and its metrics made once: a month
// or a year paints hundreds of labels at a time.
class OverviewXLabelPainter
{
public:
    OverviewXLabelPainter();

    OverviewXLabelGeometry geometry(const OverviewXLabel& label, const QRectF& cell) const;
    void paint(QPainter& painter, const OverviewXLabel& label, const QRectF& cell, const QColor& textColor,
               const QColor& dotColor) const;

private:
    QFont m_font;
    QFontMetricsF m_metrics;
};

} // namespace kairu
