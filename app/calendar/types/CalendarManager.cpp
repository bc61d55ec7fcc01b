/*
 * Holds the status setter and event check shared by calendar managers, and the answers of the one
 * without calendars. Its event writes and its calendar lookup fail at once with the same error,
 * while deleting the own calendar succeeds.
 */
#include "app/calendar/types/CalendarManager.h"

namespace kairu {

namespace {

template <typename T> QFuture<tl::expected<T, CalendarStoreError>> refusedWithoutCalendars()
{
    // The future is already finished, so a caller waiting on it is answered without an event loop
    // turn.
    return QtFuture::makeReadyFuture(tl::expected<T, CalendarStoreError>(
        tl::unexpected(CalendarStoreError{QStringLiteral("No calendar is available.")})));
}

} // namespace

void CalendarManager::setAuthorizationStatus(CalendarAuthorizationStatus status)
{
    // Stored before the signal, so a directly connected slot that reads the status sees the new
    // one. Setting an equal status still emits.
    m_authorizationStatus = status;
    Q_EMIT authorizationStatusChanged(m_authorizationStatus);
}

// All three conditions must hold, despite the name: a one-off event with attendees gives false.
bool CalendarManager::isNotReccuringOrNotMeeting(const CalendarEvent& event)
{
    // An occurrence of a series counts as recurring even when the store gives it on its own.
    return !event.hasRecurrenceRules && event.occurrenceIdentifier.isEmpty() && !event.hasAttendees;
}

QFuture<tl::expected<void, CalendarStoreError>>
NullCalendarManager::deleteUserCalendarEvent(const CalendarEvent&, CalendarSpan)
{
    return refusedWithoutCalendars<void>();
}

QFuture<tl::expected<CalendarEvent, CalendarStoreError>>
NullCalendarManager::addCalendarEvent(const SessionTaskCalendarSchema&, const std::optional<UserCalendar>&)
{
    return refusedWithoutCalendars<CalendarEvent>();
}

QFuture<tl::expected<CalendarEvent, CalendarStoreError>>
NullCalendarManager::editCalendarEvent(const CalendarEvent&, const SessionTaskCalendarSchemaOptional&,
                                       const std::optional<UserCalendar>&)
{
    return refusedWithoutCalendars<CalendarEvent>();
}

QFuture<tl::expected<void, CalendarStoreError>> NullCalendarManager::deleteKairuIcloudCalendar()
{
    // With no calendar to remove, the deletion counts as done.
    return QtFuture::makeReadyFuture(tl::expected<void, CalendarStoreError>());
}

QFuture<tl::expected<UserCalendar, CalendarStoreError>>
NullCalendarManager::getOrCreateiCloudCalendarIfNotExists()
{
    return refusedWithoutCalendars<UserCalendar>();
}

} // namespace kairu
