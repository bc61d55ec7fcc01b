#pragma once

#include <QList>
#include <QRectF>

namespace kairu {

struct NewCalendarItemModel;

// Where a projected block and its three text lines (start time, title, category) go in a column `width`
// wide whose top is midnight of the shown day. Lines start 4 inside the block's top left, one above the
// other with 1 between them, each as wide as the block less its insets; what does not fit is clipped to
// the block.
struct ProjectedBlockGeometry
{
    static constexpr qreal inset = 4;
    static constexpr qreal lineSpacing = 1;

    QRectF block;
    QRectF content; // the block less its insets
    QList<QRectF> lines;
};

// `lineHeights` are the heights of the lines' fonts, in their order.
ProjectedBlockGeometry projectedBlockGeometry(const NewCalendarItemModel& block, qreal width,
                                              const QList<qreal>& lineHeights = {});

} // namespace kairu
