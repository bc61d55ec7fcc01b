#include "platform/ui/Hover.h"

#include <QEvent>
#include <QWidget>

namespace kairu::ui {

Hover::Hover(QWidget* widget, std::function<void(bool)> changed)
    : QObject(widget), m_changed(std::move(changed))
{
    widget->setAttribute(Qt::WA_Hover);
    widget->installEventFilter(this);
}

void Hover::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    if (m_changed)
        m_changed(hovered);
}

bool Hover::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
        setHovered(true);
        break;
    case QEvent::HoverLeave:
    case QEvent::Hide:
        setHovered(false);
        break;
    default:
        break;
    }
    return false;
}

} // namespace kairu::ui
