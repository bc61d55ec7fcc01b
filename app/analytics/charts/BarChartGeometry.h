#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

namespace kairu {

// Where a plain bar chart's parts go in a box: a padded frame, the bars' row on top sharing its width, and
// under it the row of labels at their own widths, centred as a group.
struct BarChartGeometry
{
    static constexpr double padding = 32;
    static constexpr double spacing = 8;  // between the two rows, the bars and the labels
    static constexpr double valueGap = 4; // between a bar's top and its value text

    struct Bar
    {
        QRectF slot;     // the bar's share of the row, full height
        QRectF bar;      // the filled part, grown from the slot's bottom edge (below it for a negative scale)
        QRectF valueBox; // the value text, centred over the slot, `valueGap` above the bar's top
    };

    QRectF frame;
    QRectF plot;
    QRectF labelRow;
    QList<Bar> bars;
    QList<QRectF> labels;

    // One bar per scale. `valueSizes` and `labelWidths` are the texts' measured sizes, one per bar;
    // `labelHeight` the label row's height. Where the gaps would leave the bars or labels no room, they
    // shrink to at most half the row; labels that do not fit at their own widths share the row equally.
    static BarChartGeometry in(const QSizeF& size, const QList<double>& scales,
                               const QList<QSizeF>& valueSizes, const QList<double>& labelWidths,
                               double labelHeight);
};

} // namespace kairu
