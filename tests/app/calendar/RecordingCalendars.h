/*
 * Stands in for the calendar gateway: a test sets the fields that decide the answers, runs the
 * code, then reads the lists of what was asked. Entries are appended in call order. The futures it
 * returns are already finished, and adding or editing leaves `events` as the test filled it.
 */
#pragma once

#include "app/calendar/types/CalendarContextMenuModel.h"
#include "app/calendar/types/CalendarManager.h"

#include <QHash>

namespace kairu::test {

// A gateway that answers as told and notes what it is asked to do.
class RecordingCalendars final : public NullCalendarManager
{
public:
    bool isCalendarIntegrated() override
    {
        ++integrationChecks;
        return integrated;
    }
    std::optional<UserCalendar> getDefaultCalendar() const override { return defaultCalendar; }
    void showAddCalendarModal(const std::optional<StartAndEndDate>& dateRange) override
    {
        // A call without a range is noted too, as an empty optional, so the list's size is the
        // number of calls.
        editorRanges.append(dateRange);
    }
    QFuture<tl::expected<CalendarEvent, CalendarStoreError>>
    addCalendarEvent(const SessionTaskCalendarSchema& task, const std::optional<UserCalendar>& cal) override
    {
        added.append({task, cal});
        // Succeeds with a default-constructed event, not one built from the task; check `added`
        // for what was passed.
        return QtFuture::makeReadyFuture(tl::expected<CalendarEvent, CalendarStoreError>(CalendarEvent{}));
    }
    void deleteCalendar(const CalendarContextMenuModel& model) override { deleted.append(model); }
    QList<UserCalendar> allCalendars() const override { return calendars; }
    std::optional<CalendarEvent> getEKEventById(const QString& eventIdentifier) const override
    {
        // Noted before the access check, so lookups that find nothing are counted as well.
        lookups.append(eventIdentifier);
        if (!hasFullCalendarAccess() || !events.contains(eventIdentifier))
            return std::nullopt;
        return events.value(eventIdentifier);
    }
    QFuture<tl::expected<CalendarEvent, CalendarStoreError>>
    editCalendarEvent(const CalendarEvent& event, const SessionTaskCalendarSchemaOptional& task,
                      const std::optional<UserCalendar>&) override
    {
        // Keeps the event as it was before the edit, next to the requested changes; the result
        // carries the changes applied. The calendar argument is not recorded.
        edited.append({event, task});
        return QtFuture::makeReadyFuture(
            tl::expected<CalendarEvent, CalendarStoreError>(task.appliedTo(event)));
    }

    bool integrated = true;
    int integrationChecks = 0;
    std::optional<UserCalendar> defaultCalendar;
    QList<std::optional<StartAndEndDate>> editorRanges;
    QList<std::pair<SessionTaskCalendarSchema, std::optional<UserCalendar>>> added;
    QList<CalendarContextMenuModel> deleted;
    QList<UserCalendar> calendars;
    QHash<QString, CalendarEvent> events;
    // Mutable because getEKEventById() is const yet has to note its calls.
    mutable QStringList lookups;
    QList<std::pair<CalendarEvent, SessionTaskCalendarSchemaOptional>> edited;
};

// A calendar that allows changes, with a fixed identifier for tests to compare against.
inline UserCalendar workCalendar()
{
    UserCalendar calendar;
    calendar.calendarIdentifier = QStringLiteral("acct/work");
    calendar.title = QStringLiteral("Work");
    calendar.color = QStringLiteral("#336699");
    calendar.allowsContentModifications = true;
    return calendar;
}

} // namespace kairu::test
