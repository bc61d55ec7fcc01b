/*
 * Puts a driver's surface into a fixed-size window and turns pointer input into window moves and
 * requests. The window filters events for the whole application, so it sees a press or move before
 * the child widget under the pointer does. A finished drag goes out through the shared requests
 * object rather than straight to the driver, so whoever listens there records the position. Show,
 * hide and minimise changes all end in one flag handed to the driver.
 */
#include "widgets/host/PlacementWindow.h"

#include "widgets/host/DesktopWindowHints.h"
#include "widgets/host/PlacementDriver.h"
#include "widgets/host/PlacementMenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

namespace kairu {

PlacementWindow::PlacementWindow(PlacementDriver& driver, PlacementRequests& requests)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint |
                           Qt::WindowDoesNotAcceptFocus),
      m_driver(driver), m_requests(requests)
{
    setObjectName(QStringLiteral("placement-") + driver.placement().id);
    setWindowTitle(qtTrId("$widgets_host_title"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(driver.surface());
    setFixedSize(driver.surface()->size());
    move(driver.placement().position);
    if (desktop::isComposited()) {
        QPainterPath rounded;
        rounded.addRoundedRect(rect(), cornerRadius, cornerRadius);
        setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    }
    desktop::markAsDesktopWidget(*this);
    // Child widgets take their own mouse events, so a filter on the window alone would miss
    // presses that land on them.
    qApp->installEventFilter(this);
}

bool PlacementWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is handed events for every object in the application; those outside this window
    // pass untouched.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressAt = mouse->globalPosition().toPoint();
            m_startPosition = pos();
            m_dragging = false;
        }
        // The press goes on to the child, because it may still turn out to be a click.
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_pressAt)
            return false;
        const QPoint delta = mouse->globalPosition().toPoint() - *m_pressAt;
        // Horizontal and vertical travel are added: with a drag distance of 10, a move of (6, 3)
        // is still a click and (6, 4) starts the drag. Once started, it stays a drag even if the
        // pointer returns to where it was pressed.
        if (!m_dragging && delta.manhattanLength() >= QApplication::startDragDistance())
            m_dragging = true;
        if (m_dragging)
            move(m_startPosition + delta);
        return m_dragging;
    }
    case QEvent::MouseButtonRelease: {
        // Copied before the reset, since it decides both the request and whether the release is
        // swallowed.
        const bool dragged = m_dragging;
        m_pressAt.reset();
        m_dragging = false;
        if (dragged)
            Q_EMIT m_requests.moved(m_driver.placement().id, pos());
        return dragged; // the widget's link and buttons never see the end of a drag
    }
    default:
        return false;
    }
}

void PlacementWindow::contextMenuEvent(QContextMenuEvent* event)
{
    openPlacementMenu(*this, m_driver.placement(), m_requests, event->globalPos());
}

void PlacementWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    desktop::remindWindowManager(*this);
    updateShown();
}

void PlacementWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateShown();
}

void PlacementWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        updateShown();
}

void PlacementWindow::updateShown()
{
    // A minimised window still counts as visible in Qt, so both conditions are needed.
    m_driver.setShown(isVisible() && !isMinimized());
}

} // namespace kairu
