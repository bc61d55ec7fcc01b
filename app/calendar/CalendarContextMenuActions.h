#pragma once

#include "app/calendar/ContextMenuEntry.h"
#include "app/calendar/ContextMenuServices.h"
#include "app/calendar/types/CalendarContextMenuModel.h"
#include "app/engine/SessionEventParams.h"
#include "app/engine/SessionState.h"
#include "app/model/project/Project.h"
#include "app/model/session/SessionTaskStruct.h"

#include <QDateTime>
#include <QList>
#include <optional>

namespace kairu {

class CalendarManager;

// What the menu of one of the user's calendar events lists and does: start a focus session under its title,
// propose it as a past session, edit it, delete it. Every action but an edit that cannot go ahead closes the
// menu by clearing the app state's model. GUI thread.
class CalendarContextMenuActions
{
public:
    CalendarContextMenuActions(ContextMenuServices services, CalendarManager& calendarManager,
                               CalendarContextMenuModel model);

    // The active category named like the event's calendar, in any case and with spaces around; none else.
    static std::optional<Project> matchedProject(const EventCalendarDomain& event,
                                                 const ProjectServicable& projectService);
    // Start is listed while no focus is under way; edit and delete when the calendar takes changes.
    static QList<ContextMenuEntry> entries(const EventCalendarDomain& event, SessionState state);
    // The event's title and category; a length only when asked to take the event's, the focus length for
    // an all-day event.
    static StartSessionParams startSessionParams(const EventCalendarDomain& event,
                                                 const std::optional<Project>& matched,
                                                 qint64 sessionDurationMinutes, bool useCalendarDuration);
    // What the add-session form is opened with: the event's times, or for an all-day event one focus length
    // ending now.
    static SessionTaskStruct proposedRecord(const EventCalendarDomain& event,
                                            const std::optional<Project>& matched,
                                            qint64 sessionDurationMinutes, const QDateTime& now);
    // Whether the header's notes are long enough to scroll.
    static bool headerScrolls(const EventCalendarDomain& event);

    const CalendarContextMenuModel& model() const { return m_model; }
    QList<ContextMenuEntry> entries() const;

    void run(ContextMenuEntry::Action action);
    void closeMenu();
    void startSession();
    void addSessionFromCalendarData();
    void editCalendarEvent();
    void deleteCalendarEvent();

private:
    ContextMenuServices m_services;
    CalendarManager& m_calendarManager;
    CalendarContextMenuModel m_model;
};

} // namespace kairu
