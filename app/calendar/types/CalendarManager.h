#pragma once

#include "app/calendar/types/CalendarContextMenuModel.h"
#include "app/calendar/types/CalendarEvent.h"
#include "app/calendar/types/EventCalendarDomain.h"
#include "app/calendar/types/UserCalendar.h"
#include "app/model/date/StartAndEndDate.h"
#include "app/model/session/SessionTaskViewStruct.h"
#include "platform/calendarstore/CalendarSpan.h"
#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/calendarstore/StoreRecords.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

// Defined with the gateway's writes (app/calendar); callers of the two writes include them from there.
struct SessionTaskCalendarSchema;
struct SessionTaskCalendarSchemaOptional;

// The app's one gateway to the user's calendars, GUI thread: whether it may read them, the calendars by
// account, the ones the user shows and the one new events go to, a day's events, the app's own calendar.
// The event log mirrors sessions through it, and none of those calls reports a failure.
class CalendarManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(kairu::CalendarAuthorizationStatus authorizationStatus READ authorizationStatus WRITE
                   setAuthorizationStatus NOTIFY authorizationStatusChanged)

public:
    explicit CalendarManager(QObject* parent = nullptr) : QObject(parent) {}

    // The title of the app's own calendar, which is never listed as one of the user's.
    static QString calendarName() { return QStringLiteral("Kairu: focus"); }

    // The last status known; announced at every set, changed or not.
    CalendarAuthorizationStatus authorizationStatus() const { return m_authorizationStatus; }
    void setAuthorizationStatus(CalendarAuthorizationStatus status);
    // From the announced status, not the store.
    bool hasFullCalendarAccess() const
    {
        return m_authorizationStatus == CalendarAuthorizationStatus::fullAccess;
    }

    // Re-reads whether the app may use the calendars.
    virtual void invalidateCalendarAuthorizationStatus() = 0;
    // Whether the user's calendars are shown: switched on and readable now. Otherwise the permission alert
    // follows one turn later.
    virtual bool isCalendarIntegrated() = 0;
    // True once the app may read the calendars: at once when it may, else after the user chose a folder.
    virtual QFuture<bool> requestAccess() = 0;
    // Lets the user choose where the calendars are.
    virtual void openOSSettingCalendarPage() = 0;

    // Every calendar but the app's own, in the store's order; none without access.
    virtual QList<UserCalendar> allCalendars() const = 0;
    // Rebuilds the visibility map: new calendars hidden, gone ones dropped, the others as the user chose.
    virtual void invalidateShownCalendars() = 0;
    // By account title; within one, greatest identifier first.
    virtual QMap<QString, QList<UserCalendar>>
    getAllCalendarsGroupedBySource(bool userModifiableOnly) const = 0;
    // Where new events go; none without access or without a calendar that takes them.
    virtual std::optional<UserCalendar> getDefaultCalendar() const = 0;
    // Whether an account the app's own calendar belongs in by name exists.
    virtual bool hasAtLeastOneiCloud() const = 0;
    // The app's own calendar, or none when it does not exist.
    virtual std::optional<UserCalendar> getIcloudCalendar() = 0;

    // The events of the shown calendars overlapping the range, in the store's order.
    virtual QList<CalendarEvent> getEKCalendarEvents(const QDateTime& from, const QDateTime& to) = 0;
    // The same as records; none without access.
    virtual QList<EventCalendarDomain> getCalendarEvents(const QDateTime& from, const QDateTime& to) = 0;
    virtual std::optional<CalendarEvent> getEKEventById(const QString& eventIdentifier) const = 0;

    // Removes `event` for `span` from the store, committing at once.
    virtual tl::expected<void, CalendarStoreError> deleteUserCalendarEvent(const CalendarEvent& event,
                                                                           CalendarSpan span) = 0;
    // Writes an event for `task` into `cal`; nothing for pauses and breaks.
    virtual void addCalendarEventWithSessionTask(const SessionTaskViewStruct& task,
                                                 const UserCalendar& cal) = 0;
    // Removes the app's event of `task`, if there is one.
    virtual void deleteCalendarEventWithSessionTask(const SessionTaskViewStruct& task) = 0;
    // Opens the event editor for a new event over `dateRange`; without one, from now for an hour.
    virtual void showAddCalendarModal(const std::optional<StartAndEndDate>& dateRange) = 0;
    // A new event with `task`'s content, in `cal` or else the default calendar.
    virtual QFuture<tl::expected<CalendarEvent, CalendarStoreError>>
    addCalendarEvent(const SessionTaskCalendarSchema& task, const std::optional<UserCalendar>& cal) = 0;
    // `event` with `task`'s present fields, this occurrence only.
    virtual QFuture<tl::expected<CalendarEvent, CalendarStoreError>>
    editCalendarEvent(const CalendarEvent& event, const SessionTaskCalendarSchemaOptional& task,
                      const std::optional<UserCalendar>& cal) = 0;
    // The model's event removed: at once with undo when simple, else after the delete alert.
    virtual void deleteCalendar(const CalendarContextMenuModel& model) = 0;
    // The editor of `event`, opened after the caller is done.
    virtual void showEditCalendarModal(const CalendarEvent& event) = 0;

Q_SIGNALS:
    void authorizationStatusChanged(kairu::CalendarAuthorizationStatus status);

private:
    CalendarAuthorizationStatus m_authorizationStatus = CalendarAuthorizationStatus::notDetermined;
};

// No calendars: never any access, nothing listed or read, nothing written, nothing to open. Test doubles
// start from it and note the calls they care about.
class NullCalendarManager : public CalendarManager
{
    Q_OBJECT

public:
    using CalendarManager::CalendarManager;

    void invalidateCalendarAuthorizationStatus() override {}
    bool isCalendarIntegrated() override { return false; }
    QFuture<bool> requestAccess() override { return QtFuture::makeReadyFuture(false); }
    void openOSSettingCalendarPage() override {}
    QList<UserCalendar> allCalendars() const override { return {}; }
    void invalidateShownCalendars() override {}
    QMap<QString, QList<UserCalendar>> getAllCalendarsGroupedBySource(bool) const override { return {}; }
    std::optional<UserCalendar> getDefaultCalendar() const override { return std::nullopt; }
    bool hasAtLeastOneiCloud() const override { return false; }
    std::optional<UserCalendar> getIcloudCalendar() override { return std::nullopt; }
    QList<CalendarEvent> getEKCalendarEvents(const QDateTime&, const QDateTime&) override { return {}; }
    QList<EventCalendarDomain> getCalendarEvents(const QDateTime&, const QDateTime&) override { return {}; }
    std::optional<CalendarEvent> getEKEventById(const QString&) const override { return std::nullopt; }
    tl::expected<void, CalendarStoreError> deleteUserCalendarEvent(const CalendarEvent&,
                                                                   CalendarSpan) override
    {
        return {};
    }
    void addCalendarEventWithSessionTask(const SessionTaskViewStruct&, const UserCalendar&) override {}
    void deleteCalendarEventWithSessionTask(const SessionTaskViewStruct&) override {}
    void showAddCalendarModal(const std::optional<StartAndEndDate>&) override {}
    QFuture<tl::expected<CalendarEvent, CalendarStoreError>>
    addCalendarEvent(const SessionTaskCalendarSchema&, const std::optional<UserCalendar>&) override
    {
        return refused();
    }
    QFuture<tl::expected<CalendarEvent, CalendarStoreError>>
    editCalendarEvent(const CalendarEvent&, const SessionTaskCalendarSchemaOptional&,
                      const std::optional<UserCalendar>&) override
    {
        return refused();
    }
    void deleteCalendar(const CalendarContextMenuModel&) override {}
    void showEditCalendarModal(const CalendarEvent&) override {}

private:
    static QFuture<tl::expected<CalendarEvent, CalendarStoreError>> refused()
    {
        return QtFuture::makeReadyFuture(tl::expected<CalendarEvent, CalendarStoreError>(
            tl::unexpected(CalendarStoreError{QStringLiteral("No calendars.")})));
    }
};

} // namespace kairu
