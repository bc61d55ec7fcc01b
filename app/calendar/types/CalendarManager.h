#pragma once

#include "app/calendar/types/CalendarEvent.h"

#include <QObject>
#include <QString>
#include <tl/expected.hpp>

namespace kairu {

// Which occurrences of a repeating event a change reaches.
enum class CalendarSpan { thisEvent, futureEvents };

// Why the calendar store refused a change.
struct CalendarStoreError
{
    QString message;

    QString localizedDescription() const { return message; }
};

// Access to the user's calendars. The calendar integration gives the real one over the calendar folders;
// until then nothing is read, so there is nothing to delete.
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
};

// No calendars: nothing to re-read, nothing to delete, no settings page to open.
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
};

} // namespace kairu
