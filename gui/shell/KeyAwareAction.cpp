#include "gui/shell/KeyAwareAction.h"

#include <QEvent>

namespace kairu {

KeyAwareAction::KeyAwareAction(const QString& text, QObject* parent) : QAction(text, parent)
{
    connect(this, &QAction::triggered, this, [this] { Q_EMIT chosen(m_byShortcut); });
}

bool KeyAwareAction::event(QEvent* event)
{
    if (event->type() != QEvent::Shortcut)
        return QAction::event(event);
    // The shortcut event triggers the action synchronously; `chosen` is emitted from inside it.
    m_byShortcut = true;
    const bool handled = QAction::event(event);
    m_byShortcut = false;
    return handled;
}

} // namespace kairu
