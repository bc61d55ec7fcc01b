#pragma once

#include "platform/color/NamedColor.h"
#include "platform/ui/TextLayout.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>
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
    QRectF title;
    QList<QRectF> figures;
    QRectF bar;
};

// Where everything of a table goes at one width. Titles are measured with the bundled fonts, so each row is as
// tall as its title's lines.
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

ui::TextStyle chartTableHeaderStyle();
ui::TextStyle chartTableTitleStyle();
ui::TextStyle chartTableFigureStyle();

ChartTableGeometry layOutChartTable(const ChartTableFormat& format, const QList<ChartTableRow>& rows,
                                    qreal width);

// The column header and rows of a chart card in one widget, however many rows: laid out once per width, and
// a frame paints only the rows it exposes. Rows go by position, since two may share an identity. While
// tappable, a row's whole padded area answers a tap and shrinks a little while pressed.
class ChartTable : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal pressedScale = 0.98;
    static constexpr qreal inactiveOpacity = 0.6;

    ChartTable(ChartTableFormat format, QList<ChartTableRow> rows, bool tappable, QWidget* parent = nullptr);

    const QList<ChartTableRow>& rows() const { return m_rows; }
    void setRows(QList<ChartTableRow> rows);
    const ChartTableFormat& format() const { return m_format; }
    // At the current width.
    const ChartTableGeometry& geometry() const;
    // How many rows the last frame painted.
    int paintedRowCount() const { return m_paintedRowCount; }
    int pressedRow() const { return m_pressed; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void rowTapped(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const ChartTableGeometry& geometryAt(qreal width) const;
    void paintRow(QPainter& painter, const ChartTableGeometry& geometry, int index) const;
    void setPressed(int index);

    ChartTableFormat m_format;
    QList<ChartTableRow> m_rows;
    bool m_tappable;
    mutable ChartTableGeometry m_geometry;
    mutable bool m_geometryValid = false;
    int m_pressed = -1;
    int m_paintedRowCount = 0;
};

} // namespace kairu
