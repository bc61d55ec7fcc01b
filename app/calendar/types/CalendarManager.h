#pragma once

#include "app/calendar/types/UserCalendar.h"
#include "app/model/session/SessionTaskViewStruct.h"

#include <QObject>
#include <optional>

namespace kairu {

// Access to the user's calendars, GUI thread. The calendar integration gives the real one over the calendar
// folders; the event log mirrors sessions through it. None of its calls reports a failure.
class CalendarManager : public QObject
{
    Q_OBJECT

public:
    explicit CalendarManager(QObject* parent = nullptr) : QObject(parent) {}

    // Re-reads whether the app may use the calendars.
    virtual void invalidateCalendarAuthorizationStatus() = 0;
    // The app's own calendar, or none when it does not exist.
    virtual std::optional<UserCalendar> getIcloudCalendar() = 0;
    // Writes an event for `task` into `cal`; nothing for pauses and breaks.
    virtual void addCalendarEventWithSessionTask(const SessionTaskViewStruct& task,
                                                 const UserCalendar& cal) = 0;
    // Removes the app's event of `task`, if there is one.
    virtual void deleteCalendarEventWithSessionTask(const SessionTaskViewStruct& task) = 0;
};

// No calendars: nothing to re-read, no own calendar, nothing written or removed.
class NullCalendarManager final : public CalendarManager
{
    Q_OBJECT

public:
    using CalendarManager::CalendarManager;

    void invalidateCalendarAuthorizationStatus() override {}
    std::optional<UserCalendar> getIcloudCalendar() override { return std::nullopt; }
    void addCalendarEventWithSessionTask(const SessionTaskViewStruct&, const UserCalendar&) override {}
    void deleteCalendarEventWithSessionTask(const SessionTaskViewStruct&) override {}
};

} // namespace kairu
