/*
 * Shows a chart card's header and rows from one cached layout. Sizing, painting and hit tests
 * share geometryAt, which lays the rows out again when the width differs or setRows has dropped
 * the cache. Heights are remembered separately, so repeated size queries need not replace that
 * layout. A left press marks a row, which is painted shrunken, and a release over the same row
 * emits rowTapped. One row index serves the rows, their placed frames and their titles.
 */
#include "gui/analytics/ChartTable.h"

#include "app/design/Palette.h"
#include "gui/analytics/SmallCheck.h"
#include "gui/timeline/ProgressBar.h"
#include "platform/ui/Theme.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace kairu {

ChartTable::ChartTable(ChartTableFormat format, QList<ChartTableRow> rows, bool tappable, QWidget* parent)
    : QWidget(parent), m_format(std::move(format)), m_rows(std::move(rows)), m_tappable(tappable)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFocusPolicy(Qt::NoFocus);
}

void ChartTable::setRows(QList<ChartTableRow> rows)
{
    // Layout and remembered heights both derive from the rows, and a pressed index could now name
    // another row or none, so all are reset together.
    m_rows = std::move(rows);
    m_geometryValid = false;
    m_heights.clear();
    m_pressed = -1;
    updateGeometry();
    update();
}

// Only one layout is kept: asking for another width overwrites the object that earlier returned
// references point to.
const ChartTableGeometry& ChartTable::geometryAt(qreal width) const
{
    if (!m_geometryValid || m_geometry.width != width) {
        // The same rows at another width: their titles are laid out again from where they stand.
        std::vector<ui::TextLayout> titles;
        // After setRows the old titles belong to other rows, so they are reused only while the
        // layout is still valid.
        if (m_geometryValid)
            titles = std::move(m_geometry.titles);
        m_geometry = layOutChartTable(m_format, m_rows, width, std::move(titles));
        m_geometryValid = true;
    }
    return m_geometry;
}

const ChartTableGeometry& ChartTable::geometry() const
{
    return geometryAt(width());
}

int ChartTable::heightForWidth(int width) const
{
    // The cheap answers come first, since a fresh layout replaces the one kept for painting.
    // Rounding up leaves room for the last fraction: 120.2 gives 121.
    if (m_geometryValid && m_geometry.width == width)
        return int(std::ceil(m_geometry.height));
    for (const auto& [known, height] : m_heights)
        if (known == width)
            return height;
    const int height = int(std::ceil(geometryAt(width).height));
    // The oldest entry makes way, so a fifth width drops the first one remembered.
    if (m_heights.size() == heightsKept)
        m_heights.remove(0);
    m_heights.append({width, height});
    return height;
}

QSize ChartTable::sizeHint() const
{
    // Layouts that ask no height for a width get the height at the width given last, and are never let
    // to squeeze the rows below it; a new width asks again (resizeEvent), so they settle on the right one.
    const int width = testAttribute(Qt::WA_Resized) ? this->width() : 300;
    return QSize(300, heightForWidth(std::max(width, 1)));
}

QSize ChartTable::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void ChartTable::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pressed = -1;
    // Only a changed width whose height does not fit asks for a new layout pass; the height change
    // that follows asks nothing more, so this settles.
    if (event->size().width() != event->oldSize().width() && heightForWidth(width()) != height())
        updateGeometry();
}

void ChartTable::paintEvent(QPaintEvent* event)
{
    const ChartTableGeometry& geometry = this->geometry();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF exposed(event->rect());

    // With no columns the default empty rectangle leaves the title's area alone to be tested.
    if (exposed.intersects(geometry.headerTitle.united(geometry.headerFrames.value(0, QRectF())))) {
        const ui::TextStyle header = chartTableHeaderStyle();
        const QColor color = ui::color(header.color, this);
        ui::TextLayout(m_format.firstColumnTitle, header, geometry.headerTitle.width())
            .draw(painter, geometry.headerTitle.topLeft(), color);
        painter.setFont(header.font());
        painter.setPen(color);
        for (qsizetype i = 0; i < m_format.columns.size(); ++i)
            painter.drawText(geometry.headerFrames[i], Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip,
                             m_format.columns[i].title.toUpper());
    }

    // The range excludes its end: 2 to 5 paints rows 2, 3 and 4 and counts three.
    const auto [first, last] = geometry.rowsBetween(exposed.top(), exposed.bottom());
    for (int i = first; i < last; ++i)
        paintRow(painter, geometry, i);
    m_paintedRowCount = last - first;
}

void ChartTable::paintRow(QPainter& painter, const ChartTableGeometry& geometry, int index) const
{
    const ChartTableRow& row = m_rows[index];
    const ChartTableRowGeometry& placed = geometry.rows[index];
    painter.save();
    if (!row.active)
        painter.setOpacity(inactiveOpacity);
    if (index == m_pressed) {
        // Scaling about the row's centre keeps it in place: at 0.98 a row 300 wide draws in by 3
        // on each side.
        const QPointF centre = placed.hit.center();
        painter.translate(centre);
        painter.scale(pressedScale, pressedScale);
        painter.translate(-centre);
    }
    if (m_format.hasChecks)
        paintSmallCheck(painter, placed.check, row.active, this);
    geometry.titles[size_t(index)].draw(painter, placed.title.topLeft(),
                                        ui::color(chartTableTitleStyle().color, this));
    painter.setFont(chartTableFigureStyle().font());
    // Stops at the shorter of the two lists; a figure without its own colour falls back to gray.
    for (qsizetype i = 0; i < row.figures.size() && i < placed.figures.size(); ++i) {
        painter.setPen(ui::color(row.figureColors.value(i, DSGray()), this));
        // A figure wider than its frame runs past the frame's leading edge rather than being cut.
        painter.drawText(placed.figures[i], Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip,
                         row.figures[i]);
    }
    ProgressBar::paint(painter, placed.bar, ui::color(row.barColor, this), row.ratio,
                       ChartTableGeometry::barCornerRadius, this);
    painter.restore();
}

void ChartTable::setPressed(int index)
{
    if (index == m_pressed)
        return;
    m_pressed = index;
    update();
}

void ChartTable::mousePressEvent(QMouseEvent* event)
{
    if (!m_tappable || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setPressed(geometry().rowAt(event->position()));
}

void ChartTable::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tappable || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Copied first because setPressed(-1) clears it. Pressing row 3 and releasing over row 4 emits
    // nothing, and the signal goes out last, when no press is left for a slot to disturb.
    const int pressed = m_pressed;
    setPressed(-1);
    if (pressed >= 0 && geometry().rowAt(event->position()) == pressed)
        Q_EMIT rowTapped(pressed);
}

} // namespace kairu
