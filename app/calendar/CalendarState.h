#pragma once

#include "app/calendar/types/EventCalendarDomain.h"
#include "app/model/session/SessionTaskStruct.h"

#include <QMetaType>
#include <QString>
#include <variant>

namespace kairu {

// What the day calendar is doing: nothing, a pinch zoom, or an edit of one block.
class CalendarState
{
public:
    // The block being edited: an existing session or event dragged, or a new event or session drawn.
    struct SessionTask
    {
        SessionTaskStruct task;
    };
    struct Calendar
    {
        EventCalendarDomain event;
    };
    // The title shown on the block while it is drawn; empty when drawn by hand.
    struct CreatingCalendar
    {
        QString title;
    };
    struct CreatingSessionTask
    {
    };
    using EditVariant = std::variant<SessionTask, Calendar, CreatingCalendar, CreatingSessionTask>;

    enum class Kind { editing, idle, magnifyDailyCalendar };

    // Idle.
    CalendarState() = default;
    static CalendarState editing(EditVariant variant);
    static CalendarState idle() { return {}; }
    static CalendarState magnifyDailyCalendar();

    Kind kind() const { return m_kind; }
    // The edit, while editing; nothing otherwise.
    const EditVariant* editVariant() const { return m_kind == Kind::editing ? &m_edit : nullptr; }

    bool isIdle() const { return m_kind == Kind::idle; }
    bool isEditing() const { return m_kind == Kind::editing; }
    bool isAddingSessionTask() const { return editingAs<CreatingSessionTask>(); }
    bool isAddingCalendar() const { return editingAs<CreatingCalendar>(); }
    bool isEditingSessionTask() const { return editingAs<SessionTask>(); }
    bool isEditingCalendar() const { return editingAs<Calendar>(); }
    bool isAnySessionTask() const { return isEditingSessionTask() || isAddingSessionTask(); }
    bool isAnyCalendar() const { return isEditingCalendar() || isAddingCalendar(); }

private:
    template <typename Case> bool editingAs() const
    {
        return m_kind == Kind::editing && std::holds_alternative<Case>(m_edit);
    }

    Kind m_kind = Kind::idle;
    EditVariant m_edit = CreatingSessionTask{};
};

} // namespace kairu

Q_DECLARE_METATYPE(kairu::CalendarState)
