#pragma once

#include "app/calendar/types/CalendarEvent.h"
#include "app/calendar/types/UserCalendar.h"
#include "app/model/date/StartAndEndDate.h"
#include "app/model/session/SessionTaskViewStruct.h"
#include "platform/calendarstore/CalendarSpan.h"
#include "platform/calendarstore/CalendarStoreError.h"

#include <QObject>
#include <QString>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

// Access to the user's calendars, GUI thread. The calendar integration gives the real one over the calendar
// folders; the event log mirrors sessions through it, and none of those calls reports a failure.
class CalendarManager : public QObject
{
    Q_OBJECT

public:
    explicit CalendarManager(QObject* parent = nullptr) : QObject(parent) {}

    // Re-reads whether the app may use the calendars.
    virtual void invalidateCalendarAuthorizationStatus() = 0;
    // Removes `event` for `span` from the store, committing at once.
    virtual tl::expected<void, CalendarStoreError> deleteUserCalendarEvent(const CalendarEvent& event,
                                                                           CalendarSpan span) = 0;
    // Opens the desktop's settings where the app is given access to the calendars.
    virtual void openOSSettingCalendarPage() = 0;
    // The app's own calendar, or none when it does not exist.
    virtual std::optional<UserCalendar> getIcloudCalendar() = 0;
    // Writes an event for `task` into `cal`; nothing for pauses and breaks.
    virtual void addCalendarEventWithSessionTask(const SessionTaskViewStruct& task,
                                                 const UserCalendar& cal) = 0;
    // Removes the app's event of `task`, if there is one.
    virtual void deleteCalendarEventWithSessionTask(const SessionTaskViewStruct& task) = 0;
    // Opens the event editor for a new event over `dateRange`; without one, from now for an hour.
    virtual void showAddCalendarModal(const std::optional<StartAndEndDate>& dateRange) = 0;
};

// No calendars: nothing to re-read, nothing to delete, no settings page to open, no own calendar, nothing
// written, no editor to open.
class NullCalendarManager final : public CalendarManager
{
    Q_OBJECT

public:
    using CalendarManager::CalendarManager;

    void invalidateCalendarAuthorizationStatus() override {}
    tl::expected<void, CalendarStoreError> deleteUserCalendarEvent(const CalendarEvent&,
                                                                   CalendarSpan) override
    {
        return {};
    }
    void openOSSettingCalendarPage() override {}
    std::optional<UserCalendar> getIcloudCalendar() override { return std::nullopt; }
    void addCalendarEventWithSessionTask(const SessionTaskViewStruct&, const UserCalendar&) override {}
    void deleteCalendarEventWithSessionTask(const SessionTaskViewStruct&) override {}
    void showAddCalendarModal(const std::optional<StartAndEndDate>&) override {}
};

} // namespace kairu
