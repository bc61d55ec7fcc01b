/*
 * Lists the menu rows for a calendar event and carries out the chosen one. The static functions
 * work from their arguments alone; the member actions feed them the held event and current values
 * from the services, and run sends a row's action to the matching member. Starting and proposing a
 * session both look up the project by the calendar's title first. An action that goes through ends
 * by clearing the menu's model in the app state.
 */
#include "app/calendar/CalendarContextMenuActions.h"

#include "app/calendar/ContextMenuHeaderRule.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/engine/SessionMachineObservable.h"
#include "app/engine/SessionTimerServicable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/model/project/ProjectServicable.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/SessionTaskManager.h"
#include "platform/time/Clock.h"

#include <cmath>

namespace kairu {

CalendarContextMenuActions::CalendarContextMenuActions(ContextMenuServices services,
                                                       CalendarManager& calendarManager,
                                                       CalendarContextMenuModel model)
    : m_services(services), m_calendarManager(calendarManager), m_model(std::move(model))
{
}

std::optional<Project> CalendarContextMenuActions::matchedProject(const EventCalendarDomain& event,
                                                                  const ProjectServicable& projectService)
{
    return projectService.getProjectFromProjectName(event.calendar.title);
}

QList<ContextMenuEntry> CalendarContextMenuActions::entries(const EventCalendarDomain& event,
                                                            SessionState state)
{
    using Action = ContextMenuEntry::Action;
    using Variant = ContextMenuEntry::Variant;
    QList<ContextMenuEntry> rows;
    if (!sessionPossibleStates().contains(state))
        rows.append({QStringLiteral("$start_session"), QStringLiteral("play"), Variant::Default,
                     Action::startSession});
    // This row has no condition, so the menu is never empty.
    rows.append({QStringLiteral("$add_calendar_event_to_session"), QStringLiteral("plus-square"),
                 Variant::Default, Action::addSessionFromCalendarData});
    // Edit and delete are the rows that change the calendar itself, so a read-only one does not
    // offer them.
    if (event.calendar.allowContentModifications) {
        rows.append(
            {QStringLiteral("$edit_calendar_event"), QStringLiteral("edit"), Variant::Default, Action::edit});
        rows.append({QStringLiteral("$delete_calendar_event"), QStringLiteral("trash"), Variant::Danger,
                     Action::delete_});
    }
    return rows;
}

StartSessionParams CalendarContextMenuActions::startSessionParams(const EventCalendarDomain& event,
                                                                  const std::optional<Project>& matched,
                                                                  qint64 sessionDurationMinutes,
                                                                  bool useCalendarDuration)
{
    StartSessionParams params;
    params.variant = StartSessionParams::Variant::free;
    params.title = event.title;
    // Without a match the project id keeps its default, and the session can still start.
    if (matched)
        params.projectId = matched->id;
    // When the event's length is not wanted, durationSecond is left as the params were created.
    if (useCalendarDuration) {
        // The session length comes in minutes and the event's span in milliseconds; both become
        // seconds. An all-day event with 45 minutes gives 2700.
        const double seconds = event.isAllDay ? double(sessionDurationMinutes) * 60
                                              : double(event.startDate.msecsTo(event.endDate)) / 1000;
        // Part seconds are cut off, not rounded: a span of 1815.9 seconds becomes 1815.
        params.durationSecond = qint64(std::trunc(seconds));
    }
    params.skipBreathe = false;
    return params;
}

SessionTaskStruct CalendarContextMenuActions::proposedRecord(const EventCalendarDomain& event,
                                                             const std::optional<Project>& matched,
                                                             qint64 sessionDurationMinutes,
                                                             const QDateTime& now)
{
    SessionTaskStruct record;
    record.name = event.title;
    record.notes = event.notes;
    record.type = SessionTaskType::fullFocus;
    // An empty id stands for no project.
    record.projectId = matched ? matched->id : QString();
    if (event.isAllDay) {
        // The event's day says nothing about when the work happened: one focus length up to now.
        record.endDate = now;
        // With a length of 25 minutes and now at 14:00, the proposal runs from 13:35 to 14:00.
        record.startDate = now.addSecs(-sessionDurationMinutes * 60);
    } else {
        // A timed event keeps its own range, and neither the session length nor the current time
        // plays a part.
        record.startDate = event.startDate;
        record.endDate = event.endDate;
    }
    return record;
}

bool CalendarContextMenuActions::headerScrolls(const EventCalendarDomain& event)
{
    return notesExceedContextMenuLimit(event.notes);
}

QList<ContextMenuEntry> CalendarContextMenuActions::entries() const
{
    // The state is read at each call, so the rows follow the session as it is when the menu asks.
    return entries(m_model.event, m_services.store.state());
}

void CalendarContextMenuActions::run(ContextMenuEntry::Action action)
{
    // There is no default branch: an action not named here does nothing and leaves the menu open.
    switch (action) {
    case ContextMenuEntry::Action::startSession:
        startSession();
        return;
    case ContextMenuEntry::Action::addSessionFromCalendarData:
        addSessionFromCalendarData();
        return;
    case ContextMenuEntry::Action::edit:
        editCalendarEvent();
        return;
    case ContextMenuEntry::Action::delete_:
        deleteCalendarEvent();
        return;
    }
}

void CalendarContextMenuActions::closeMenu()
{
    // The actions call this last, once they are done with the held model.
    m_services.appState.setCalendarContextModel(std::nullopt);
}

void CalendarContextMenuActions::startSession()
{
    // All inputs are gathered before the timer is asked, and the session length is passed in
    // minutes.
    const StartSessionParams params =
        startSessionParams(m_model.event, matchedProject(m_model.event, m_services.projectService),
                           m_services.store.sessionDuration(),
                           m_services.appState.useCalendarDurationWhenStartingSessionFromCalendar());
    // A start the timer refuses is dropped without a word; only one that happened is counted.
    if (m_services.sessionTimerService.startSession(params))
        m_services.instr.track(
            UsageInstrumentation::EventName::StartSession,
            {{QStringLiteral("source"), toString(UsageInstrumentation::Source::UserCalendar)}});
    // The menu closes whether or not the timer accepted the start.
    closeMenu();
}

void CalendarContextMenuActions::addSessionFromCalendarData()
{
    // The clock is read here and handed in, which keeps proposedRecord dependent on its arguments
    // alone.
    m_services.sessionTaskManager.addSessionManually(
        proposedRecord(m_model.event, matchedProject(m_model.event, m_services.projectService),
                       m_services.store.sessionDuration(), m_services.clock.now()),
        AddSessionFormSource::calendar);
    closeMenu();
}

void CalendarContextMenuActions::editCalendarEvent()
{
    // Without the calendars, or with the event gone, the menu stays for another choice.
    if (!m_calendarManager.hasFullCalendarAccess())
        return;
    // The menu holds only its own record of the event, so the editor is given the event as looked
    // up now by its id. The access check has to pass before this lookup.
    const std::optional<CalendarEvent> live = m_calendarManager.getEKEventById(m_model.event.id);
    if (!live)
        return;
    m_calendarManager.showEditCalendarModal(*live);
    closeMenu();
}

void CalendarContextMenuActions::deleteCalendarEvent()
{
    // The gateway takes the whole model, and the menu closes without waiting for an outcome.
    m_calendarManager.deleteCalendar(m_model);
    closeMenu();
}

} // namespace kairu
