/*
 * Shows all placements in one column and passes the window's own visibility on to their drivers.
 * Showing, hiding and minimising all end in updateShown, which tells every driver whether to hold
 * content. The drivers are borrowed, so each must be taken out with removePlacement before it is
 * destroyed.
 */
#include "widgets/host/PanelWindow.h"

#include "widgets/host/PlacementDriver.h"
#include "widgets/host/PlacementMenu.h"

#include <QContextMenuEvent>
#include <QVBoxLayout>

namespace kairu {

PanelWindow::PanelWindow(PlacementRequests& requests) : m_requests(requests), m_stack(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("widgetPanel"));
    setWindowTitle(qtTrId("$widgets_host_title"));
    m_stack->setContentsMargins(spacing, spacing, spacing, spacing);
    m_stack->setSpacing(spacing);
    // The window follows the size of its stack as widgets come and go; the user cannot resize it.
    m_stack->setSizeConstraint(QLayout::SetFixedSize);
}

void PanelWindow::addPlacement(PlacementDriver& driver)
{
    m_drivers.append(&driver);
    m_stack->addWidget(driver.surface(), 0, Qt::AlignHCenter);
    // A driver takes itself as shown from the start, so one added to a hidden panel must be told
    // at once.
    driver.setShown(isVisible() && !isMinimized());
}

void PanelWindow::removePlacement(PlacementDriver& driver)
{
    m_drivers.removeAll(&driver);
    m_stack->removeWidget(driver.surface());
}

void PanelWindow::contextMenuEvent(QContextMenuEvent* event)
{
    for (PlacementDriver* driver : std::as_const(m_drivers)) {
        // Surfaces are children of the panel, so their geometry and the event position share
        // coordinates; a click in the spacing opens nothing.
        if (driver->surface()->geometry().contains(event->pos())) {
            openPlacementMenu(*this, driver->placement(), m_requests, event->globalPos());
            return;
        }
    }
}

void PanelWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateShown();
}

void PanelWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateShown();
}

void PanelWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        updateShown();
}

void PanelWindow::updateShown()
{
    const bool shown = isVisible() && !isMinimized();
    for (PlacementDriver* driver : std::as_const(m_drivers))
        driver->setShown(shown);
}

} // namespace kairu
