/*
 * Works out the rectangles of a chart table's header, rows and bars at a given width, and finds
 * rows by position afterwards. The layout places the figure columns from the trailing edge, leaves
 * the title what remains, then stacks the rows downwards, each as tall as its own title needs. The
 * shaped titles travel inside the geometry, so a later layout at another width can take them back
 * in. The row lookups search by halves and so depend on the top-to-bottom order in which the
 * layout adds the rows.
 */
#include "gui/analytics/ChartTableGeometry.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "gui/analytics/SmallCheck.h"
#include "platform/ui/OneLineFit.h"

#include <algorithm>
#include <optional>

namespace kairu {

namespace {

// The height of one line of a style, whatever its text.
qreal lineHeight(const ui::TextStyle& style)
{
    return ui::TextLayout(QStringLiteral("0"), style).lineHeight();
}

} // namespace

ui::TextStyle chartBoldTextStyle(qreal size, const ui::NamedColor& color)
{
    ui::TextStyle text;
    text.size = size;
    text.weight = ui::FontWeight::bold;
    text.color = color;
    return text;
}

// The layout gives the header exactly one line of this style, so the limit of one line keeps a
// long column title from running into the rows.
ui::TextStyle chartTableHeaderStyle()
{
    ui::TextStyle text = chartBoldTextStyle(CONSTANT::FONT_SIZE::XXS, DSGray());
    text.upperCase = true;
    text.lineLimit = 1;
    return text;
}

ui::TextStyle chartTableTitleStyle()
{
    return chartBoldTextStyle(CONSTANT::FONT_SIZE::BASE, DSBlack());
}

ui::TextStyle chartTableFigureStyle()
{
    return chartBoldTextStyle(CONSTANT::FONT_SIZE::XS, DSGray());
}

// The vertical search narrows the rows to those touching the point's height, then the hit area
// settles the horizontal side. Without row spacing two neighbours share an edge, and a point right
// on it belongs to the upper one. A point in a gap between rows gives an empty range and so -1.
int ChartTableGeometry::rowAt(const QPointF& point) const
{
    const auto [first, last] = rowsBetween(point.y(), point.y());
    for (int i = first; i < last; ++i)
        if (rows[i].hit.contains(point))
            return i;
    return -1;
}

// Both ends count as touching, and the result is half open. With hit areas at 30–50, 50–70 and
// 70–90, asking for 55 to 75 skips the first row (50 < 55) and accepts the tops 50 and 70, which
// gives {1, 3}.
std::pair<int, int> ChartTableGeometry::rowsBetween(qreal top, qreal bottom) const
{
    const auto first = std::partition_point(
        rows.begin(), rows.end(), [top](const ChartTableRowGeometry& row) { return row.hit.bottom() < top; });
    // Starting at `first` keeps the range from turning negative: where no row is touched, both
    // numbers are equal.
    const auto last = std::partition_point(
        first, rows.end(), [bottom](const ChartTableRowGeometry& row) { return row.hit.top() <= bottom; });
    return {int(first - rows.begin()), int(last - rows.begin())};
}

ChartTableGeometry layOutChartTable(const ChartTableFormat& format, const QList<ChartTableRow>& rows,
                                    qreal width)
{
    return layOutChartTable(format, rows, width, {});
}

ChartTableGeometry layOutChartTable(const ChartTableFormat& format, const QList<ChartTableRow>& rows,
                                    qreal width, std::vector<ui::TextLayout> titles)
{
    // Only the number of titles is compared. The caller must see to it that they belong to these
    // rows in this order; with another count they are dropped and every title is measured anew.
    const bool reused = titles.size() == size_t(rows.size());
    ChartTableGeometry geometry;
    geometry.width = width;
    const qreal headerLine = lineHeight(chartTableHeaderStyle());
    const qreal figureLine = lineHeight(chartTableFigureStyle());

    // The figure frames from the trailing edge; what is left of them goes to the title.
    QList<qreal> frameLefts(format.columns.size());
    // With a width of 300, two columns of 60 and a spacing of 8, the frames start at 240 and 172,
    // and `right` ends at 164.
    qreal right = width;
    for (qsizetype i = format.columns.size() - 1; i >= 0; --i) {
        frameLefts[i] = right - format.columns[i].width;
        right = frameLefts[i] - format.spacing;
    }
    // The spacer is a piece of its own with spacing on both sides; one of the two is already taken
    // off in the loop. Continuing the numbers above without a spacer minimum, the title ends at
    // 164 - 0 - 8 = 156.
    const qreal titleRight = right - format.spacerMinimum - format.spacing;
    const qreal titleLeft = format.hasChecks ? SmallCheck::side + ChartTableGeometry::checkSpacing : 0;
    // Columns wider than the table would make this negative, so the titles keep at least one point
    // to be laid out in. The header's title may shrink to 0 instead, and it starts at the leading
    // edge even when checks push the row titles in.
    const qreal titleWidth = std::max<qreal>(1, titleRight - titleLeft);

    geometry.headerTitle = QRectF(0, 0, std::max<qreal>(0, titleRight), headerLine);
    for (qsizetype i = 0; i < format.columns.size(); ++i)
        geometry.headerFrames << QRectF(frameLefts[i], 0, format.columns[i].width, headerLine);

    // Most titles stand on one line well inside their column: those are shaped once they are drawn.
    // Titles laid out before at another width need none.
    std::optional<ui::OneLineFit> titleFit;
    // The loop below reads the fit only for fresh titles, and it runs only when there are rows, so
    // the optional is filled wherever it is dereferenced.
    if (!reused && !rows.isEmpty())
        titleFit.emplace(chartTableTitleStyle());
    geometry.rows.reserve(rows.size());
    if (reused)
        geometry.titles = std::move(titles);
    else
        geometry.titles.reserve(size_t(rows.size()));
    qreal top = headerLine + format.headerSpacing;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const ChartTableRow& row = rows[index];
        if (reused)
            geometry.titles[size_t(index)].setWidth(titleWidth);
        else
            geometry.titles.emplace_back(row.title, titleWidth, *titleFit);
        const qreal titleHeight = geometry.titles[size_t(index)].height();
        // The tallest piece sets the line, and the others are centred on it: beside a title 40
        // high, a figure line of 14 starts 13 further down.
        const qreal line = std::max({titleHeight, figureLine, format.hasChecks ? SmallCheck::side : 0});
        const qreal contentTop = top + format.rowPadding;
        ChartTableRowGeometry placed;
        if (format.hasChecks)
            placed.check =
                QRectF(0, contentTop + (line - SmallCheck::side) / 2, SmallCheck::side, SmallCheck::side);
        placed.title = QRectF(titleLeft, contentTop + (line - titleHeight) / 2, titleWidth, titleHeight);
        for (qsizetype i = 0; i < format.columns.size(); ++i)
            placed.figures << QRectF(frameLefts[i], contentTop + (line - figureLine) / 2,
                                     format.columns[i].width, figureLine);
        placed.bar = QRectF(0, contentTop + line + ChartTableGeometry::barSpacing, width,
                            ChartTableGeometry::barHeight);
        // A row is its line plus twice the padding plus 8 for the bar and the gap above it. A line
        // of 20 with a padding of 5 gives 5 + 20 + 4 + 4 + 5 = 38.
        const qreal bottom = placed.bar.bottom() + format.rowPadding;
        placed.hit = QRectF(0, top, width, bottom - top);
        geometry.rows << placed;
        // The row spacing stays outside the hit area, so a click between two rows meets neither.
        top = bottom + format.rowSpacing;
    }
    // No row spacing follows the last row, and a table without rows is just its header line,
    // without the header spacing.
    geometry.height = rows.isEmpty() ? headerLine : geometry.rows.last().hit.bottom();
    return geometry;
}

} // namespace kairu
