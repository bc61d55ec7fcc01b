#include "platform/ui/Hover.h"

#include <QHoverEvent>
#include <QWidget>

namespace kairu::ui {

Hover::Hover(QWidget* widget, std::function<void(bool)> changed, bool hovered)
    : QObject(widget), m_changed(std::move(changed)), m_type(widget->metaObject()), m_hovered(hovered)
{
    widget->setAttribute(Qt::WA_Hover);
    widget->installEventFilter(this);
}

void Hover::setHitTest(std::function<bool(const QPointF&)> contains)
{
    m_contains = std::move(contains);
}

void Hover::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    if (m_changed)
        m_changed(hovered);
}

bool Hover::eventFilter(QObject* watched, QEvent* event)
{
    // Within QWidget's destructor the widget is a plain QWidget again: the leave and hide it is sent then
    // come after its own class's destructor.
    if (!watched->metaObject()->inherits(m_type))
        return false;
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        setHovered(!m_contains || m_contains(static_cast<QHoverEvent*>(event)->position()));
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
