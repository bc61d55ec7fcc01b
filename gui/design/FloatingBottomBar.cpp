/*
 * Keeps a bar along the bottom edge of a host widget and limits it to its interactive region.
 * Events from the host and the bar arrive through one event filter, which either places the bar
 * again or only refreshes its mask.
 */
#include "gui/design/FloatingBottomBar.h"

#include <QEvent>

namespace kairu {

// Has no QObject parent, so neither widget deletes it; its creator must manage its lifetime.
FloatingBottomBar::FloatingBottomBar(QWidget* host, QWidget* bar, std::function<QRegion()> interactive)
    : QObject(nullptr)
    , m_host(host)
    , m_bar(bar)
    , m_interactive(std::move(interactive))
{
    host->installEventFilter(this);
    watch(bar);
}

void FloatingBottomBar::watch(QWidget* widget)
{
    // Watched widgets other than the host and the bar only refresh the mask, when they are resized
    // or their children change.
    widget->installEventFilter(this);
}

void FloatingBottomBar::place()
{
    if (!m_host || !m_bar)
        return;
    const int h = m_bar->sizeHint().height();
    m_bar->setGeometry(0, m_host->height() - h, m_host->width(), h);
    m_bar->raise();
    updateMask();
}

// The mask limits mouse input as well as painting, so clicks outside the region reach what lies
// beneath the bar.
void FloatingBottomBar::updateMask()
{
    if (m_bar)
        m_bar->setMask(m_interactive());
}

bool FloatingBottomBar::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == m_host)
            place();
        else
            updateMask();
        break;
    case QEvent::LayoutRequest:
        if (watched == m_bar)
            place();
        break;
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
        if (watched != m_host)
            updateMask();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kairu
