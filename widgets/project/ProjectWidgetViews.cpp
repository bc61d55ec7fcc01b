/*
 * Paints the widget's background and rows, and gives both the same click handling from their base
 * class. A left press arms the area and a left release inside it opens the link through the
 * channel.
 */
#include "widgets/project/ProjectWidgetViews.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "platform/ui/Theme.h"
#include "platform/widgetkit/AppChannel.h"
#include "widgets/project/ProjectEntryView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kairu {

ProjectLinkArea::ProjectLinkArea(AppChannel& channel, std::optional<QUrl> link, QWidget* parent)
    : QWidget(parent), m_channel(channel), m_link(std::move(link))
{
    if (m_link)
        setCursor(Qt::PointingHandCursor);
}

void ProjectLinkArea::mousePressEvent(QMouseEvent* event)
{
    // Not passing the event on keeps a row's click from reaching the surface beneath. Every press
    // sets the flag anew, so one left over from a drag, whose release the placement window
    // swallows, does no harm.
    m_pressed = event->button() == Qt::LeftButton;
}

void ProjectLinkArea::mouseReleaseEvent(QMouseEvent* event)
{
    // The exchange comes first so that the flag is cleared whatever the other conditions say. A
    // release outside the area cancels the click.
    if (std::exchange(m_pressed, false) && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()) && m_link)
        m_channel.openURL(*m_link);
}

ProjectWidgetSurface::ProjectWidgetSurface(QSize size, AppChannel& channel, std::optional<QUrl> link,
                                           QWidget* parent)
    : ProjectLinkArea(channel, std::move(link), parent)
{
    setFixedSize(size);
}

void ProjectWidgetSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ui::color(DSWhite(), this));
}

ProjectRowView::ProjectRowView(QString title, ui::NamedColor fill, AppChannel& channel,
                               std::optional<QUrl> link, QWidget* parent)
    : ProjectLinkArea(channel, std::move(link), parent), m_title(std::move(title)), m_fill(std::move(fill))
{
    // Expanding both ways lets the row fill its share of the layout although its size hint is
    // zero.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize ProjectRowView::sizeHint() const
{
    return minimumSizeHint();
}

QSize ProjectRowView::minimumSizeHint() const
{
    // No fixed height: the rows share the widget's height; a row is never shorter than nothing at all.
    return {0, 0};
}

void ProjectRowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), CONSTANT::CORNER_RADIUS::MD, CONSTANT::CORNER_RADIUS::MD);
    painter.fillPath(shape, ui::color(m_fill, this));
    painter.setPen(Qt::white);
    // The same 8 as the surface's margin: a row 100 wide leaves 84 for the title, which wraps at
    // that width.
    const qreal inset = ProjectEntryView::inset;
    // Shown as written: no markup, no lookup.
    painter.drawText(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                     int(Qt::AlignLeading | Qt::AlignVCenter | Qt::TextWordWrap), m_title);
}

} // namespace kairu
