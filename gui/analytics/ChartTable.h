#pragma once

#include "gui/analytics/ChartTableGeometry.h"

#include <QList>
#include <QVarLengthArray>
#include <QWidget>
#include <utility>

namespace kairu {

// The column header and rows of a chart card in one widget, however many rows: laid out once per width, and
// a frame paints only the rows it exposes. Rows go by position, since two may share an identity. While
// tappable, a row's whole padded area answers a tap and shrinks a little while pressed.
class ChartTable : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal pressedScale = 0.98;
    static constexpr qreal inactiveOpacity = 0.6;
    static constexpr qsizetype heightsKept = 4;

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
    // The heights of the rows at the widths asked lately: layouts ask at the width they hold and the size
    // hint at another, which would lay every title out again at each turn between them.
    mutable QVarLengthArray<std::pair<int, int>, heightsKept> m_heights;
    int m_pressed = -1;
    int m_paintedRowCount = 0;
};

} // namespace kairu
