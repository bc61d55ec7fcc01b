#pragma once

#include "app/calendar/SessionTaskCalendarSchema.h"
#include "app/calendar/types/CalendarContextMenuModel.h"
#include "app/calendar/types/CalendarManager.h"
#include "platform/time/Debouncer.h"
#include "platform/time/Scheduler.h"

#include <QFuture>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

class AppState;
class CalendarFolderChooser;
class CalendarStore;
class Clock;
class ToastManagable;
class UndoRegistrable;
class UserDefaults;

// The calendar gateway over the calendar folder: the one holder of the app's calendar store. Its status is
// the folder's (none chosen, unreadable, readable); choosing a folder is the permission. A burst of store
// changes is taken in once, 50 ms after the last.
class StoreCalendarManager final : public CalendarManager
{
    Q_OBJECT

public:
    StoreCalendarManager(AppState& appState, std::shared_ptr<UserDefaults> defaults, const Clock& clock,
                         Scheduler& scheduler, std::shared_ptr<CalendarFolderChooser> chooser,
                         UndoRegistrable& undo, ToastManagable& toasts, QObject* parent = nullptr);
    ~StoreCalendarManager() override;

    void invalidateCalendarAuthorizationStatus() override;
    bool isCalendarIntegrated() override;
    QFuture<bool> requestAccess() override;
    void openOSSettingCalendarPage() override;

    QList<UserCalendar> allCalendars() const override;
    void invalidateShownCalendars() override;
    QMap<QString, QList<UserCalendar>> getAllCalendarsGroupedBySource(bool userModifiableOnly) const override;
    std::optional<UserCalendar> getDefaultCalendar() const override;
    bool hasAtLeastOneiCloud() const override;
    std::optional<UserCalendar> getIcloudCalendar() override;

    QList<CalendarEvent> getEKCalendarEvents(const QDateTime& from, const QDateTime& to) override;
    QList<EventCalendarDomain> getCalendarEvents(const QDateTime& from, const QDateTime& to) override;
    std::optional<CalendarEvent> getEKEventById(const QString& eventIdentifier) const override;

    tl::expected<void, CalendarStoreError> deleteUserCalendarEvent(const CalendarEvent& event,
                                                                   CalendarSpan span) override;
    void addCalendarEventWithSessionTask(const SessionTaskViewStruct& task, const UserCalendar& cal) override;
    void deleteCalendarEventWithSessionTask(const SessionTaskViewStruct& task) override;
    void showAddCalendarModal(const std::optional<StartAndEndDate>& dateRange) override;

    // Whether an event is removed at once with undo: neither part of a series nor with attendees.
    static bool isNotReccuringOrNotMeeting(const CalendarEvent& event);
    // Removes the event and offers undo: the undo puts its file back as it was (same event, same
    // identifier), the redo removes it again.
    void deleteUserCalendarEventUndoable(const CalendarEvent& event, CalendarSpan span);
    // The model's event removed: at once with undo when simple, else after the delete alert; nothing when
    // it is gone or the calendars cannot be read.
    void deleteCalendar(const CalendarContextMenuModel& model) override;
    // The editor of `event`, opened after the caller is done.
    void showEditCalendarModal(const CalendarEvent& event) override;
    // Shows the syncing alert and re-creates the own calendar with every focus session a second later.
    void initSessionEventsCalendar(const QList<SessionTaskViewStruct>& sessions);
    // A second from now: the own calendar removed and made anew in the user's account, then every focus
    // session written into it; success is told only when all of them were written.
    void executeSyncingSessionEventsToCalendar(const QList<SessionTaskViewStruct>& sessions);
    // Removes the own calendar with its events.
    QFuture<tl::expected<void, CalendarStoreError>> deleteKairuIcloudCalendar();
    // The own calendar, made in the user's account when there is none.
    QFuture<tl::expected<UserCalendar, CalendarStoreError>> getOrCreateiCloudCalendarIfNotExists();

    // A new event with `task`'s content, in `cal` or else the default calendar.
    QFuture<tl::expected<CalendarEvent, CalendarStoreError>>
    addCalendarEvent(const SessionTaskCalendarSchema& task, const std::optional<UserCalendar>& cal) override;
    // `event` with `task`'s present fields. An event stays in its calendar: `cal` naming another is refused.
    QFuture<tl::expected<CalendarEvent, CalendarStoreError>>
    editCalendarEvent(const CalendarEvent& event, const SessionTaskCalendarSchemaOptional& task,
                      const std::optional<UserCalendar>& cal) override;
    // The own calendar's events overlapping the range; none without it.
    QList<CalendarEvent> getSessionEvents(const QDateTime& from, const QDateTime& to);
    // The old record's event removed, then the new record's written into the own calendar.
    void updateCalendarEventWithSessionTask(const SessionTaskViewStruct& oldTask,
                                            const SessionTaskViewStruct& newTask);
    // The UID a session's event is written under, so it is found again whatever its title or time.
    static QString sessionEventUid(const QString& sessionId);

    // The app's own calendar in `store`, looked up afresh.
    static std::optional<UserCalendar>
    getKairuIcloudCalendarInstance(const CalendarStore& store,
                                   const std::optional<UserCalendar>& defaultCalendar);
    // The account the app's own calendar is sought and made in.
    static std::optional<StoreSource>
    getUserIcloudCalendarInstance(const CalendarStore& store,
                                  const std::optional<UserCalendar>& defaultCalendar);

    CalendarStore& calendarStore() const { return *m_store; }

private:
    QList<UserCalendar> allShownCalendars() const;
    // Asks for a folder and, when the answer is one, makes it the calendar folder.
    QFuture<bool> chooseFolder();
    // The local folder the answer names, made when it is the proposal and missing; else why not.
    static tl::expected<QString, QString> takeFolder(const std::optional<QUrl>& answer,
                                                     const QString& proposal);
    void storeChanged();
    // Posts a failed write that no caller takes the answer of.
    void report(const CalendarStoreError& error);
    // The session's event in the own calendar: the one under its UID, else one of the same title near its
    // time that no session claims.
    std::optional<CalendarEvent> sessionEvent(const SessionTaskViewStruct& task);
    // The write of a focus session's event into `cal`; none for breaks and pauses.
    std::optional<QFuture<tl::expected<CalendarEvent, CalendarStoreError>>>
    writeSessionEvent(const SessionTaskViewStruct& task, const UserCalendar& cal);
    void runResync(const QList<SessionTaskViewStruct>& sessions);
    void writeResync(const QList<SessionTaskViewStruct>& sessions, const UserCalendar& calendar);
    void resyncDone(int failed);

    AppState& m_appState;
    std::shared_ptr<UserDefaults> m_defaults;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    std::shared_ptr<CalendarFolderChooser> m_chooser;
    UndoRegistrable& m_undo;
    // Where a write nobody waits for tells that it failed.
    ToastManagable& m_toasts;
    std::unique_ptr<CalendarStore> m_store;
    std::optional<UserCalendar> m_iCloudCalendar;
    Debouncer<bool> m_changes;
    Cancellable m_permissionAlert;
    Cancellable m_editSheet;
    Cancellable m_resync;
};

} // namespace kairu
