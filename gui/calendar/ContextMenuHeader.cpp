/*
 * Shows one timeline row as a menu's header and answers the layout's height questions for it. The
 * row is built for a fixed width, so a resize goes through buildRow(), which replaces the row only
 * if its inner width changed and then places it in its holder. In the scrolling form the holder
 * sits in a scroll area and the height is clamped; otherwise the holder is a plain child. Heights
 * for other widths are computed from the geometry alone, without building a row.
 */
#include "gui/calendar/ContextMenuHeader.h"

#include "gui/design/OverlayView.h"
#include "gui/timeline/TimelineItem.h"
#include "gui/timeline/TimelineItemGeometry.h"

#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace kairu {

namespace {

// What the menu's card gives its content in a window wider than the menu.
constexpr int usualWidth = 380 - 2 * int(OverlayView::margin);

} // namespace

ContextMenuHeader::ContextMenuHeader(TimelineItemModel model, bool scrolls, TimelineRowServices services,
                                     QWidget* parent)
    : QWidget(parent), m_model(std::move(model)), m_services(std::move(services))
{
    // The height is fixed but follows from the width, so the layout has to ask heightForWidth().
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (scrolls) {
        m_scroll = new QScrollArea(this);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // buildRow() sizes the holder itself; a resizable one would be stretched or squeezed to
        // the viewport instead.
        m_scroll->setWidgetResizable(false);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_rowHolder = new QWidget;
        m_rowHolder->setAutoFillBackground(false);
        m_scroll->setWidget(m_rowHolder);
    } else {
        m_rowHolder = new QWidget(this);
    }
    // Built at the usual width at once, so that row() and the size hint have a row to go by before
    // the first resize.
    buildRow(usualWidth);
}

// The bar's width is taken off whether or not the bar is showing, so the row's width does not
// depend on its own height.
int ContextMenuHeader::rowWidth(int width) const
{
    // The row leaves room for the scroll bar, so its text never runs under it.
    if (m_scroll)
        width -= m_scroll->verticalScrollBar()->sizeHint().width();
    return std::max(1, width);
}

int ContextMenuHeader::paddedRowHeight(int width) const
{
    const int inner = rowWidth(width);
    if (m_row && inner == m_builtWidth)
        return m_row->sizeHint().height() + 2 * verticalPadding;
    // The same layout as the row's, for a width it is not built for yet; the chip keeps its size.
    TimelineItemLayoutInput input{qreal(inner), false, true, std::nullopt};
    if (m_row && !m_row->geometry().chip.isEmpty())
        input.chipSize = m_row->geometry().chip.size();
    return int(std::ceil(timelineItemGeometry(m_model, input).size.height())) + 2 * verticalPadding;
}

int ContextMenuHeader::heightForWidth(int width) const
{
    const int padded = paddedRowHeight(width);
    if (!m_scroll)
        return padded;
    // A row 80 high pads to 128 and is shown whole; one of 300 pads to 348 and is cut to 200, the
    // rest reached by scrolling.
    return std::clamp(padded, minimumScrollHeight, maximumScrollHeight);
}

QSize ContextMenuHeader::sizeHint() const
{
    return {usualWidth, heightForWidth(usualWidth)};
}

void ContextMenuHeader::resizeEvent(QResizeEvent*)
{
    if (m_scroll)
        m_scroll->setGeometry(rect());
    buildRow(width());
}

void ContextMenuHeader::buildRow(int width)
{
    const int inner = rowWidth(width);
    // The built width starts at -1 and rowWidth() gives at least 1, so the first call always
    // builds. A change of height alone keeps the row, and pointers from row() stay valid until the
    // inner width changes.
    if (inner != m_builtWidth) {
        delete m_row;
        m_row = new TimelineItem(m_model, inner, false, true, m_services, m_rowHolder);
        m_row->show();
        m_builtWidth = inner;
        updateGeometry();
    }
    const int height = m_row->sizeHint().height();
    m_row->setGeometry(0, verticalPadding, inner, height);
    const QSize holder(inner, height + 2 * verticalPadding);
    // Inside the scroll area only the size is set, because the holder's position is the scroll
    // offset and moving it to 0 would undo the user's scrolling.
    if (m_scroll)
        m_rowHolder->resize(holder);
    else
        m_rowHolder->setGeometry(QRect(QPoint(0, 0), holder));
}

} // namespace kairu
