/*
 * Shows a content widget in a frameless popup beside an anchor rectangle, with an optional arrow
 * pointing at it. The layout's margins hold the arrow's strip free, so the window's size already
 * includes it when the place is worked out. Showing sizes the window, picks the side, then settles
 * the arrow's side and position, which painting reads to draw the body and the triangle in one
 * colour.
 */
#include "platform/ui/PopoverWindow.h"

#include "platform/ui/Focus.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace kairu::ui {

PopoverWindow::PopoverWindow(QWidget* content, NamedColor background, QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), m_content(content),
      m_background(std::move(background))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(content);
    returnFocusOnClose(this);
}

void PopoverWindow::setArrowEdge(std::optional<Qt::Edge> edge)
{
    m_arrowEdge = edge;
    // The edge names the anchor's side the popover prefers, so the arrow sits on the opposite side
    // of the window. This is provisional: showFrom sets it again once the real place is known.
    if (edge)
        reserveArrow(*edge == Qt::TopEdge ? Qt::BottomEdge : Qt::TopEdge);
    else
        layout()->setContentsMargins(padding, padding, padding, padding);
}

void PopoverWindow::reserveArrow(Qt::Edge side)
{
    m_arrowSide = side;
    // Top and bottom margins add up to the same total for either side, so swapping the side after
    // adjustSize leaves the window's size right.
    const int top = padding + (side == Qt::TopEdge ? arrowHeight : 0);
    const int bottom = padding + (side == Qt::BottomEdge ? arrowHeight : 0);
    layout()->setContentsMargins(padding, top, padding, bottom);
}

std::optional<std::pair<QPointF, Qt::Edge>> PopoverWindow::arrow() const
{
    if (!m_arrowEdge)
        return std::nullopt;
    const qreal y = m_arrowSide == Qt::TopEdge ? arrowHeight : height() - arrowHeight;
    return std::pair{QPointF(m_arrowX, y), m_arrowSide};
}

QRect PopoverWindow::placement(const QRect& anchor, const QSize& size, const QRect& screen,
                               Qt::Edge preferred)
{
    QRect placed(QPoint(), size);
    placed.moveLeft(anchor.x() + (anchor.width() - size.width()) / 2);
    // QRect::bottom() is the last row inside the rectangle, hence the 1: an anchor at y 100 with
    // height 20 has bottom 119, and the popover starts at 120 + gap.
    const int under = anchor.bottom() + 1 + gap;
    const int over = anchor.top() - gap - size.height();
    const bool roomUnder = under + size.height() - 1 <= screen.bottom();
    const bool roomOver = over >= screen.top();
    // The preferred side loses only when it lacks room and the other has it. If neither has room
    // the preferred side stays, and the clamping below may push the popover over the anchor.
    const bool goesOver = preferred == Qt::TopEdge ? (roomOver || !roomUnder) : (!roomUnder && roomOver);
    placed.moveTop(goesOver ? over : under);
    // Back inside the screen, the leading edge winning when it is too narrow.
    placed.moveLeft(std::max(screen.left(), std::min(placed.left(), screen.right() + 1 - size.width())));
    placed.moveTop(std::max(screen.top(), std::min(placed.top(), screen.bottom() + 1 - size.height())));
    return placed;
}

void PopoverWindow::showFrom(const QRect& anchor)
{
    adjustSize();
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect placed =
        placement(anchor, size(), screen ? screen->availableGeometry() : QRect(anchor.center(), size()),
                  m_arrowEdge.value_or(Qt::BottomEdge));
    if (m_arrowEdge) {
        // The arrow is on the side that faces the control, its middle over the control's centre but clear
        // of the rounded corners.
        reserveArrow(placed.top() > anchor.center().y() ? Qt::TopEdge : Qt::BottomEdge);
        const qreal inset = cornerRadius + arrowWidth / 2.0;
        // In window coordinates, so a popover pushed sideways by the screen's edge still points at
        // the control as far as the corners allow. The inner max keeps the upper bound from
        // dropping below the lower one in a narrow window, which std::clamp requires.
        m_arrowX = std::clamp(anchor.x() + anchor.width() / 2.0 - placed.left(), inset,
                              std::max(inset, placed.width() - inset));
    }
    setGeometry(placed);
    show();
    activateWindow();
}

void PopoverWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = color(m_background, this);
    QRectF body(rect());
    if (m_arrowEdge) {
        if (m_arrowSide == Qt::TopEdge)
            body.setTop(arrowHeight);
        else
            body.setBottom(height() - arrowHeight);
    }
    fillRoundedRect(painter, body, cornerRadius, fill);
    if (const auto tip = arrow()) {
        const auto [base, side] = *tip;
        // Up is negative y, so the tip lands on the window's own edge: y 0 for a top arrow,
        // height() for a bottom one.
        const qreal toward = side == Qt::TopEdge ? -arrowHeight : arrowHeight;
        // The base overlaps the body by a point so no seam shows between them.
        const qreal overlap = side == Qt::TopEdge ? 1 : -1;
        QPainterPath path;
        path.moveTo(base.x() - arrowWidth / 2.0, base.y() + overlap);
        path.lineTo(base.x(), base.y() + toward);
        path.lineTo(base.x() + arrowWidth / 2.0, base.y() + overlap);
        path.closeSubpath();
        painter.fillPath(path, fill);
    }
}

void PopoverWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Sent on every hide event, whatever caused it, after the base class has handled it.
    Q_EMIT closed();
}

} // namespace kairu::ui
