#pragma once

#include <QRectF>

namespace kairu {

// The 2-point bar a sortable list draws over a row while something is dragged: absent while no drag runs;
// fully shown only over the drop row when that is not the dragged one; on the row's bottom edge when the item
// moves down (it lands after the row), else on its top edge.
struct DropIndicator
{
    static constexpr qreal height = 2;

    bool present = false;
    double opacity = 0;
    bool atBottom = false;

    // The bar of row `index` of a list whose drag is at `dragIndex` and `dropIndex`.
    static DropIndicator of(int index, bool dragging, int dragIndex, int dropIndex);

    bool visible() const { return present && opacity > 0; }
    // Where the bar goes over a row occupying `row`.
    QRectF rect(const QRectF& row) const;

    friend bool operator==(const DropIndicator&, const DropIndicator&) = default;
};

} // namespace kairu
