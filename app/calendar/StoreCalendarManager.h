#pragma once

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
// changes is taken in once, 50 ms after the last. The permission alert is raised once per refusal.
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

    QFuture<tl::expected<void, CalendarStoreError>> deleteUserCalendarEvent(const CalendarEvent& event,
                                                                            CalendarSpan span) override;
    // The undo puts the event's file back as it was (same event, same identifier), the redo removes it again.
    void deleteUserCalendarEventUndoable(const CalendarEvent& event, CalendarSpan span) override;
    void deleteCalendar(const CalendarContextMenuModel& model) override;
    void showEditCalendarModal(const CalendarEvent& event) override;
    void showAddCalendarModal(const std::optional<StartAndEndDate>& dateRange) override;

    QFuture<tl::expected<CalendarEvent, CalendarStoreError>>
    addCalendarEvent(const SessionTaskCalendarSchema& task, const std::optional<UserCalendar>& cal) override;
    QFuture<tl::expected<CalendarEvent, CalendarStoreError>>
    editCalendarEvent(const CalendarEvent& event, const SessionTaskCalendarSchemaOptional& task,
                      const std::optional<UserCalendar>& cal) override;

    void addCalendarEventWithSessionTask(const SessionTaskViewStruct& task, const UserCalendar& cal) override;
    void deleteCalendarEventWithSessionTask(const SessionTaskViewStruct& task) override;
    void updateCalendarEventWithSessionTask(const SessionTaskViewStruct& oldTask,
                                            const SessionTaskViewStruct& newTask) override;
    QList<CalendarEvent> getSessionEvents(const QDateTime& from, const QDateTime& to) override;
    void initSessionEventsCalendar(const QList<SessionTaskViewStruct>& sessions) override;
    // The sessions are handed to the store a slice per turn of the event loop, so the GUI thread never
    // stalls however many there are.
    void executeSyncingSessionEventsToCalendar(const QList<SessionTaskViewStruct>& sessions) override;
    // Looked up when nothing is cached, so a re-sync never leaves an old own calendar beside the new one.
    QFuture<tl::expected<void, CalendarStoreError>> deleteKairuIcloudCalendar() override;
    QFuture<tl::expected<UserCalendar, CalendarStoreError>> getOrCreateiCloudCalendarIfNotExists() override;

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
    // Switched on and readable now, the store asked afresh.
    bool integrated() const;
    // A refusal ends once the calendar is usable again; the next one is told anew.
    void forgetToldRefusalWhenIntegrated();
    QList<UserCalendar> allShownCalendars() const;
    // Asks for a folder and, when the answer is one, makes it the calendar folder.
    QFuture<bool> chooseFolder();
    // The local folder the answer names, made when it is the proposal and missing; else why not.
    static tl::expected<QString, QString> takeFolder(const std::optional<QUrl>& answer,
                                                     const QString& proposal);
    void storeChanged();
    // Posts a failed write that no caller takes the answer of.
    void report(const CalendarStoreError& error);
    // The session's event: the one under its UID or with its mark, wherever it was moved; else, in the own
    // calendar, one of the same title near its time that no session claims.
    std::optional<CalendarEvent> sessionEvent(const SessionTaskViewStruct& task);
    // The session's event where the app writes it (its own file of the own calendar): found without reading
    // every event, so adding sessions one by one stays quick.
    std::optional<CalendarEvent> ownSessionEvent(const SessionTaskViewStruct& task);
    // The session's event by its UID or mark alone, wherever it is.
    std::optional<CalendarEvent> markedSessionEvent(const SessionTaskViewStruct& task);
    // `event` with the session's title, times and notes.
    static CalendarEvent sessionEventContent(const SessionTaskViewStruct& task, CalendarEvent event);
    void writeSessionEventInPlace(const SessionTaskViewStruct& task, const CalendarEvent& event);
    // The write of a focus session's event into `cal`; none for breaks and pauses.
    std::optional<QFuture<tl::expected<CalendarEvent, CalendarStoreError>>>
    writeSessionEvent(const SessionTaskViewStruct& task, const UserCalendar& cal);
    // One re-sync's progress: the sessions handed to the store so far, and how many of their writes are
    // still unanswered or failed. Counted as each answer comes rather than kept as futures to wait for all
    // at once: ten thousand of those took tens of milliseconds of the GUI thread to set up and to let go.
    struct ResyncWrites
    {
        QList<SessionTaskViewStruct> sessions;
        UserCalendar calendar;
        quint64 run = 0;
        qsizetype next = 0;
        int unanswered = 0;
        int failed = 0;
        bool allHandedOver = false;
        QStringList kept; // files of the emptied calendar that were not Kairu's to remove
    };
    // Removes the own calendar (every one there is, `removals` so far), or empties the one that stays.
    void runResync(const QList<SessionTaskViewStruct>& sessions, quint64 run, int removals);
    // Writes the sessions into the own calendar, made when there is none.
    void writeResyncInto(const QList<SessionTaskViewStruct>& sessions, quint64 run,
                         const QStringList& kept = {});
    // Hands the next slice of sessions to the store, then the rest on a later turn.
    void writeResync(const std::shared_ptr<ResyncWrites>& resync);
    // Reports the re-sync once every write is handed over and answered.
    void finishResyncWhenAnswered(const ResyncWrites& resync);
    // Ends a re-sync that wrote nothing: every focus session counts as not written.
    void resyncStopped(const CalendarStoreError& error, const QList<SessionTaskViewStruct>& sessions);
    void resyncDone(int failed, const QStringList& kept = {});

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
    // The user has had the permission alert for the refusal that lasts now.
    bool m_refusalTold = false;
    Cancellable m_editSheet;
    Cancellable m_resync;
    // The latest re-sync asked for; an older one stops writing.
    quint64 m_resyncRun = 0;
};

} // namespace kairu
