/*
 * Turns the scroll position into a range of row indices and keeps the rows of that range placed at
 * `index * m_rowHeight`. Showing, reparenting, resizing, scrolling and a new count all end in
 * `refresh`, which takes the range from `reach`, fetches the rows through `m_rowAt` and hides
 * those of the previous pass that are no longer wanted. The column's own height comes from the
 * count alone, so the scroll range is right however few rows exist.
 */
#include "gui/design/LazyRowColumn.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace kairu {

namespace {

// Rows placed before the column knows its viewport: a sheet's height and a screen more.
constexpr int rowsBeforeShown = 32;

} // namespace

LazyRowColumn::LazyRowColumn(int rowHeight, RowAt rowAt, QWidget* parent)
    : QWidget(parent), m_rowHeight(rowHeight), m_rowAt(std::move(rowAt))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void LazyRowColumn::setCount(int count)
{
    if (m_count != count) {
        m_count = count;
        setFixedHeight(count * m_rowHeight);
    }
    refresh();
}

QSize LazyRowColumn::sizeHint() const
{
    return {0, m_count * m_rowHeight};
}

bool LazyRowColumn::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        attachToScrollArea();
        refresh();
        break;
    case QEvent::Resize:
        refresh();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool LazyRowColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (m_scrollArea && watched == m_scrollArea->viewport() && event->type() == QEvent::Resize)
        refresh();
    return QWidget::eventFilter(watched, event);
}

void LazyRowColumn::attachToScrollArea()
{
    QScrollArea* area = nullptr;
    for (QWidget* w = parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QScrollArea*>(w);
    // An unchanged area keeps its one connection; connecting again on every show would run
    // `refresh` several times for each scroll step.
    if (area == m_scrollArea.data())
        return;
    if (m_scrollArea) {
        m_scrollArea->verticalScrollBar()->disconnect(this);
        m_scrollArea->viewport()->removeEventFilter(this);
    }
    m_scrollArea = area;
    if (!area)
        return;
    // Followed through its scroll bar and its size, whoever moves them.
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &LazyRowColumn::refresh);
    area->viewport()->installEventFilter(this);
}

std::pair<int, int> LazyRowColumn::reach() const
{
    // Without a visible place in a scroll area there is nothing to measure, so the first rows
    // stand in: all 5 of 5, or 32 of 100.
    if (!m_scrollArea || !isVisible())
        return {0, std::min(m_count, rowsBeforeShown)};
    QWidget* viewport = m_scrollArea->viewport();
    const int top = mapFrom(viewport, QPoint(0, 0)).y();
    const int height = viewport->height();
    // With rows 20 high, a viewport of 100 and 300 scrolled past, `first` is (300 - 100) / 20 = 10
    // and `last` is (300 + 200) / 20 + 1 = 26, so rows 10 to 25 are placed. The lower bound of
    // `last` keeps the range from turning negative when the column lies far outside the viewport.
    const int first = std::clamp((top - height) / m_rowHeight, 0, m_count);
    const int last = std::clamp((top + 2 * height) / m_rowHeight + 1, first, m_count);
    return {first, last};
}

void LazyRowColumn::refresh()
{
    const auto [first, last] = reach();
    QList<int> indices;
    QList<QPointer<QWidget>> placed;
    indices.reserve(last - first);
    placed.reserve(last - first);
    for (int i = first; i < last; ++i) {
        // The owner must return a widget for every index below the count, as the result is used
        // unchecked.
        QWidget* row = m_rowAt(i);
        if (row->parentWidget() != this)
            row->setParent(this);
        row->setGeometry(0, i * m_rowHeight, width(), m_rowHeight);
        row->show();
        indices << i;
        placed << row;
    }
    // Rows out of reach, or now standing for another index, leave the screen.
    for (const QPointer<QWidget>& row : std::as_const(m_placed))
        if (row && !placed.contains(row))
            row->hide();
    // Replaced only after the loop above, which needs the previous rows to know what to hide.
    m_placedIndices = std::move(indices);
    m_placed = std::move(placed);
}

} // namespace kairu
