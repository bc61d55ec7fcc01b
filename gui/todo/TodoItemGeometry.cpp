#include "gui/todo/TodoItemGeometry.h"

#include <algorithm>

namespace kairu {

using namespace todoitemgeometry;

namespace {

qreal columnHeight(const TodoItemMetrics& metrics)
{
    // A title 20 high and a category 14 high give 2 + 20 + 2 + 2 + 14 = 40. The category line
    // counts at least the dot's 6.
    return titlePadding + metrics.titleHeight + titlePadding + columnSpacing +
           std::max(metrics.categoryHeight, dotSide);
}

qreal contentHeight(const TodoItemMetrics& metrics)
{
    return std::max({columnHeight(metrics), checkboxSide, metrics.time.height(), metrics.pie.height()});
}

} // namespace

qreal todoItemColumnWidth(qreal width, const QSizeF& time, const QSizeF& pie)
{
    // Box, column, flexible space, time and pie: four spacings, one on each side of the space.
    const qreal taken = 2 * paddingHorizontal + checkboxSide + time.width() + pie.width() + 4 * itemSpacing;
    // Width 300 with time 40 and pie 16 wide: 300 - (24 + 16 + 40 + 16 + 48) = 156. A row of 100
    // gives 0, not -44.
    return std::max(0.0, width - taken);
}

qreal todoItemHeight(const TodoItemMetrics& metrics)
{
    return contentHeight(metrics) + 2 * paddingVertical;
}

TodoItemGeometry todoItemGeometry(qreal width, const TodoItemMetrics& metrics)
{
    TodoItemGeometry g;
    const qreal content = contentHeight(metrics);
    g.background = QRectF(0, 0, width, content + 2 * paddingVertical);
    // Every item of the row is centred vertically in the content.
    const auto centredTop = [content](qreal height) { return paddingVertical + (content - height) / 2; };

    g.checkbox = QRectF(paddingHorizontal, centredTop(checkboxSide), checkboxSide, checkboxSide);
    const qreal columnWidth = todoItemColumnWidth(width, metrics.time, metrics.pie);
    const qreal columnLeft = g.checkbox.right() + itemSpacing;
    g.column = QRectF(columnLeft, centredTop(columnHeight(metrics)), columnWidth, columnHeight(metrics));
    // While editing, the frame moves 2 to the left at the same width; the dot and category stay
    // put.
    g.title = QRectF(columnLeft - (metrics.editing ? editorShift : 0), g.column.top() + titlePadding,
                     columnWidth, metrics.titleHeight);
    // Follows the same sum as columnHeight; the two must change together or the category leaves
    // the column.
    const qreal categoryTop = g.title.bottom() + titlePadding + columnSpacing;
    const qreal categoryHeight = std::max(metrics.categoryHeight, dotSide);
    g.categoryDot = QRectF(columnLeft, categoryTop + (categoryHeight - dotSide) / 2, dotSide, dotSide);
    const qreal categoryLeft = g.categoryDot.right() + dotSpacing;
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow: a
    // column of width 0 ends left of categoryLeft.
    g.categoryTitle =
        QRectF(categoryLeft, categoryTop + (categoryHeight - metrics.categoryHeight) / 2,
               std::clamp(metrics.categoryTitleWidth, 0.0, std::max(0.0, g.column.right() - categoryLeft)),
               metrics.categoryHeight);

    g.pie = QRectF(QPointF(width - paddingHorizontal - metrics.pie.width(), centredTop(metrics.pie.height())),
                   metrics.pie);
    g.time =
        QRectF(QPointF(g.pie.left() - itemSpacing - metrics.time.width(), centredTop(metrics.time.height())),
               metrics.time);
    return g;
}

} // namespace kairu
