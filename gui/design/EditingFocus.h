#pragma once

#include <optional>

class QEvent;

namespace kairu {

// When keyboard focus moving in or out of a text input begins or ends editing. Taking focus begins it, for
// whatever reason; losing it ends it, except to a menu or with the window, since focus comes back with
// them. So the two always pair.
class EditingFocus
{
public:
    // True when `event` begins editing, false when it ends it, nothing when it changes neither (any event
    // but focus coming or going changes nothing).
    std::optional<bool> see(const QEvent& event);
    bool isEditing() const { return m_editing; }

private:
    bool m_editing = false;
};

} // namespace kairu
