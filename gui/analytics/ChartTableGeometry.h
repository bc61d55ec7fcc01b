#pragma once

#include "platform/color/NamedColor.h"
#include "platform/ui/TextLayout.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace kairu {

// A figure column of a chart table: its header, already looked up, and the width of its frame. Figures and
// header sit at the frame's trailing edge.
struct ChartTableColumn
{
    QString title;
    qreal width = 60;
};

// How a chart table is laid out; the figures are in the columns' order.
struct ChartTableFormat
{
    QString firstColumnTitle;
    QList<ChartTableColumn> columns;
    qreal spacing = 8;        // between the pieces of the header and of a row's line
    qreal spacerMinimum = 0;  // the least room between the title and the first figure
    qreal rowPadding = 0;     // above and below each row, inside its hit area
    qreal rowSpacing = 0;     // between two rows
    qreal headerSpacing = 20; // between the header and the first row
    bool hasChecks = false;   // a small check before each title
};

// One row as it is drawn.
struct ChartTableRow
{
    QString title;
    QStringList figures;
    QList<ui::NamedColor> figureColors;
    ui::NamedColor barColor = ui::NamedColor::fixed(Qt::gray);
    double ratio = 0;
    bool active = true; // ticked and fully opaque; otherwise unticked and dimmed
};

struct ChartTableRowGeometry
{
    QRectF hit; // the row with its padding
    QRectF check;
    QRectF title; // the title's column, as high as its lines
    QList<QRectF> figures;
    QRectF bar;
};

// Where everything of a table goes at one width. Titles are measured with the bundled fonts, so each row is
// as tall as its title's lines.
struct ChartTableGeometry
{
    static constexpr qreal checkSpacing = 6;
    static constexpr qreal barSpacing = 4;
    static constexpr qreal barHeight = 4;
    static constexpr qreal barCornerRadius = 4;

    qreal width = 0;
    qreal height = 0;
    QRectF headerTitle;
    QList<QRectF> headerFrames;
    QList<ChartTableRowGeometry> rows;
    std::vector<ui::TextLayout> titles; // one per row, in the title's rectangle

    // The row whose hit area holds `point`, else -1.
    int rowAt(const QPointF& point) const;
    // The first row reaching below `top`, and one past the last row starting above `bottom`.
    std::pair<int, int> rowsBetween(qreal top, qreal bottom) const;
};

// The charts' bold text at `size` in `color`, whose styles below (and the widgets' chart labels) start from.
ui::TextStyle chartBoldTextStyle(qreal size, const ui::NamedColor& color);
ui::TextStyle chartTableHeaderStyle();
ui::TextStyle chartTableTitleStyle();
ui::TextStyle chartTableFigureStyle();

ChartTableGeometry layOutChartTable(const ChartTableFormat& format, const QList<ChartTableRow>& rows,
                                    qreal width);
// The same from the titles of these very rows laid out at another width (a geometry's `titles`), which are
// laid out again from where they stand rather than anew: most keep their line as it is.
ChartTableGeometry layOutChartTable(const ChartTableFormat& format, const QList<ChartTableRow>& rows,
                                    qreal width, std::vector<ui::TextLayout> titles);

} // namespace kairu
