/*
 * Reduces focus events to the start and end of editing, remembering the current state so that
 * repeated events report nothing.
 */
#include "gui/design/EditingFocus.h"

#include <QFocusEvent>

namespace kairu {

std::optional<bool> EditingFocus::see(const QEvent& any)
{
    if (any.type() != QEvent::FocusIn && any.type() != QEvent::FocusOut)
        return std::nullopt;
    const auto& event = static_cast<const QFocusEvent&>(any);
    if (event.gotFocus() && !m_editing) {
        m_editing = true;
        return true;
    }
    // After a menu takes the focus `m_editing` stays true, so the focus coming back is not
    // reported as a new start.
    const bool staysBehind =
        event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason;
    if (event.lostFocus() && m_editing && !staysBehind) {
        m_editing = false;
        return false;
    }
    return std::nullopt;
}

} // namespace kairu
