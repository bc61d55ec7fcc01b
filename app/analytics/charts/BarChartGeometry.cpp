/*
 * Lays out a bar chart inside a padded frame: bars with their value texts above, a centred row of
 * labels below. It works from sizes measured by the caller and draws nothing. The label height is
 * taken off first, since the plot height left over sets how far each scale rises.
 */
#include "app/analytics/charts/BarChartGeometry.h"

#include <algorithm>
#include <numeric>

namespace kairu {

namespace {

// The gap between `count` items across `width`: the usual one, or less where that would take more than
// half the width.
double gapFor(double width, qsizetype count)
{
    if (count < 2)
        return 0;
    // For 11 items across 100 the gap is at most 100 / 2 / 10 = 5, so the ten gaps leave at least
    // half the width to the items.
    return std::min(BarChartGeometry::spacing, width / 2 / double(count - 1));
}

} // namespace

BarChartGeometry BarChartGeometry::in(const QSizeF& size, const QList<double>& scales,
                                      const QList<QSizeF>& valueSizes, const QList<double>& labelWidths,
                                      double labelHeight)
{
    BarChartGeometry g;
    g.frame = QRectF(padding, padding, std::max(0.0, size.width() - 2 * padding),
                     std::max(0.0, size.height() - 2 * padding));
    const qsizetype count = scales.size();
    // Returning here also keeps the divisions by `count` below away from zero.
    if (count == 0) {
        g.plot = g.frame;
        g.labelRow = QRectF(g.frame.left(), g.frame.bottom(), g.frame.width(), 0);
        return g;
    }

    const double plotHeight = std::max(0.0, g.frame.height() - labelHeight - spacing);
    g.plot = QRectF(g.frame.topLeft(), QSizeF(g.frame.width(), plotHeight));
    g.labelRow = QRectF(g.frame.left(), g.plot.bottom() + spacing, g.frame.width(), labelHeight);

    const double barGap = gapFor(g.plot.width(), count);
    // A width of 100 with three bars and a gap of 5 gives (100 - 10) / 3 = 30 per bar, with left
    // edges at 0, 35 and 70 from the plot's left.
    const double barWidth = std::max(0.0, (g.plot.width() - barGap * double(count - 1)) / double(count));
    g.bars.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        Bar bar;
        bar.slot =
            QRectF(g.plot.left() + double(i) * (barWidth + barGap), g.plot.top(), barWidth, plotHeight);
        const double rise = plotHeight * scales[i];
        // A scale below 0 gives a negative height, which `normalized()` turns into a proper
        // rectangle under the baseline: -0.1 of a height of 200 becomes a bar reaching 20 down.
        bar.bar = QRectF(bar.slot.left(), g.plot.bottom() - rise, barWidth, rise).normalized();
        const QSizeF text = i < valueSizes.size() ? valueSizes[i] : QSizeF();
        const double textBottom = g.plot.bottom() - valueGap - rise;
        bar.valueBox = QRectF(bar.slot.center().x() - text.width() / 2, textBottom - text.height(),
                              text.width(), text.height());
        g.bars.append(bar);
    }

    // Labels without a measured width count as 0 wide but keep their place, so `labels` has one
    // entry per bar.
    QList<double> widths(count, 0);
    for (qsizetype i = 0; i < count && i < labelWidths.size(); ++i)
        widths[i] = std::max(0.0, labelWidths[i]);
    const double labelGap = gapFor(g.labelRow.width(), count);
    const double natural =
        std::accumulate(widths.cbegin(), widths.cend(), 0.0) + labelGap * double(count - 1);
    // Labels that do not fit give up their own widths for equal shares: 60, 40 and 20 with gaps of
    // 5 need 130, so in a row of 100 each gets 30.
    if (natural > g.labelRow.width())
        std::fill(widths.begin(), widths.end(),
                  std::max(0.0, (g.labelRow.width() - labelGap * double(count - 1)) / double(count)));
    // Summed again because the widths may just have changed. Whatever is left is split between
    // both sides: 80 used of 100 starts the row 10 in.
    const double used = std::accumulate(widths.cbegin(), widths.cend(), 0.0) + labelGap * double(count - 1);
    double x = g.labelRow.left() + (g.labelRow.width() - used) / 2;
    g.labels.reserve(count);
    for (const double width : widths) {
        g.labels.append(QRectF(x, g.labelRow.top(), width, labelHeight));
        x += width + labelGap;
    }
    return g;
}

} // namespace kairu
