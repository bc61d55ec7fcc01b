#pragma once

#include <QRectF>
#include <QSizeF>

namespace kairu {

// What the row's geometry needs measured: the title's lines (or the editor's height), one line of the
// category, and the time item's and the pie's frames.
struct TodoItemMetrics
{
    qreal titleHeight = 0;
    qreal categoryHeight = 0;
    qreal categoryTitleWidth = 0;
    QSizeF time;
    QSizeF pie;
    bool editing = false;
};

// Where everything of a todo row goes, in the row's coordinates.
struct TodoItemGeometry
{
    QRectF background; // the outlined and filled rounded rectangle: the whole row
    QRectF checkbox;
    QRectF column; // the title (or editor) over the category
    QRectF title;  // the title's box, or the editor's frame
    QRectF categoryDot;
    QRectF categoryTitle; // the category's title is cut to it
    QRectF time;
    QRectF pie;
};

namespace todoitemgeometry {
inline constexpr qreal itemSpacing = 12;
inline constexpr qreal paddingHorizontal = 12;
inline constexpr qreal paddingVertical = 12;
inline constexpr qreal checkboxSide = 16;
inline constexpr qreal titlePadding = 2;  // above and below the title or the editor
inline constexpr qreal editorShift = 2;   // the editor moves this far to the leading side
inline constexpr qreal columnSpacing = 2; // between the title and the category
inline constexpr qreal dotSide = 6;
inline constexpr qreal dotSpacing = 4;
inline constexpr qreal cornerRadius = 6;
inline constexpr qreal lineWidth = 2;
} // namespace todoitemgeometry

// The width the title column gets in a row `width` wide: what the box, the time, the pie, the paddings and
// the spacings (round a flexible space of no length) leave; never negative.
qreal todoItemColumnWidth(qreal width, const QSizeF& time, const QSizeF& pie);
qreal todoItemHeight(const TodoItemMetrics& metrics);
TodoItemGeometry todoItemGeometry(qreal width, const TodoItemMetrics& metrics);

} // namespace kairu
