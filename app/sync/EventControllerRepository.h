#pragma once

#include "app/account/AccountSettingEditable.h"
#include "app/account/AccountSettingOptional.h"
#include "app/model/diff/Diffable.h"
#include "app/model/project/OptionalProject.h"
#include "app/model/project/Project.h"
#include "app/settings/types/Profile.h"
#include "app/sync/EventLogQueries.h"
#include "app/sync/NewEventControllerRepository.h"
#include "app/sync/SessionEventApplication.h"
#include "app/sync/types/EventCommitError.h"
#include "app/sync/types/EventControllerRepositable.h"
#include "app/sync/types/EventDispatchable.h"

#include <QJsonObject>
#include <QObject>
#include <QThreadPool>
#include <deque>
#include <functional>
#include <memory>

namespace kairu {

class AccountSettingManager;
class AppState;
class CalendarManager;
class Context;
class DataController;
class EventController;
class MainActorSessionTaskRepositable;
class ProjectService;
class SessionTaskRepositable;
class SettingModelContainer;
class WidgetTimelineReloadable;

// The one road of every change to sessions, categories, profiles and the account setting, and the applier
// of every event: a change of this device becomes an event with a fresh id, whose log row and effect on the
// stores are saved together and then announced; batches of events (another device's, or the whole log when
// the data is rebuilt) are applied in their own order. Built once by the composition root, on the GUI thread,
// and used there; it must outlive the batches it runs.
//
// The background session repository must work in the data controller's background context (the batches
// save that context in chunks) and run its calls at once when called on that context's thread.
//
// Server replies are committed one at a time, in the order they were handed over: each received event's log
// row is saved in one transaction with its effect on the stored sessions, so no event is ever logged but not
// applied (its origin id would keep it from being applied by a later reply).
class EventControllerRepository final : public EventControllerRepositable,
                                        public EventDispatchable,
                                        public NewEventControllerRepository,
                                        public AccountSettingEditable
{
public:
    // The events of a list by where they are applied, each list in the input order.
    struct BackgroundAndMainThreadEvent
    {
        QList<EventSource> backgroundEvents; // sessions, timer statuses, unknown kinds
        QList<EventSource> mainThreadEvents; // categories, profiles, the account setting
    };
    using CommitResult = tl::expected<void, EventCommitError>;
    using SessionResult = tl::expected<void, SessionTaskError>;
    // Events applied between two saves of a batch: a chunk holds the store's write lock for some 10 ms, so
    // a write of the GUI thread never waits long, while the saves cost little of a long replay.
    static constexpr qsizetype batchChunkSize = 1000;
    // Received events saved per transaction of a reply: short enough that a local change on the GUI thread
    // never waits long for the store's write lock.
    static constexpr qsizetype remoteChunkSize = 500;

    // Stores its collaborators only. `widgetCenter` is asked to reload the widgets after each commit.
    EventControllerRepository(EventController& eventController, DataController& dataController,
                              MainActorSessionTaskRepositable& sessionTaskRepository,
                              SessionTaskRepositable& asyncSessionTaskRepository,
                              ProjectService& projectService, SettingModelContainer& settingModelContainer,
                              AccountSettingManager& accountSettingManager, CalendarManager& calendarManager,
                              AppState& appState,
                              std::shared_ptr<WidgetTimelineReloadable> widgetCenter = nullptr);
    ~EventControllerRepository() override;
    EventControllerRepository(const EventControllerRepository&) = delete;
    EventControllerRepository& operator=(const EventControllerRepository&) = delete;

    EventController& eventController() const { return *m_eventController; }
    void setEventController(EventController& eventController) { m_eventController = &eventController; }
    DataController& dataController() const { return *m_dataController; }
    void setDataController(DataController& dataController) { m_dataController = &dataController; }
    MainActorSessionTaskRepositable& sessionTaskRepository() const { return *m_sessionTaskRepository; }
    void setSessionTaskRepository(MainActorSessionTaskRepositable& repository)
    {
        m_sessionTaskRepository = &repository;
    }
    ProjectService& projectService() const { return *m_projectService; }
    void setProjectService(ProjectService& projectService) { m_projectService = &projectService; }
    SettingModelContainer& settingModelContainer() const { return *m_settingModelContainer; }
    void setSettingModelContainer(SettingModelContainer& container) { m_settingModelContainer = &container; }
    AccountSettingManager& accountSettingManager() const { return *m_accountSettingManager; }
    void setAccountSettingManager(AccountSettingManager& manager) { m_accountSettingManager = &manager; }

    // The data controller's main context (GUI thread) and background context (its worker).
    Context& context() const;
    Context& backgroundContext() const;
    // Saves the background context, then the main one; failures are logged.
    void synchronize();
    // Saves the main context when it has changes.
    tl::expected<void, StoreError> saveContext();

    // Changes of this device. Each is recorded and applied at once on the GUI thread, or not at all (and
    // the result says why).
    CommitResult addSession(const SessionTaskStruct& task);
    CommitResult deleteSession(const QString& id);
    CommitResult addProject(const Project& project);
    // The fields of `updatedProject` that differ from `originalProject`.
    CommitResult updateProject(const Project& updatedProject, const Project& originalProject);
    // The fields the partial category sets that differ from `originalProject`; unset fields keep their value.
    CommitResult updateProject(const OptionalProject& updatedProject, const Project& originalProject);
    CommitResult deleteProject(const QString& id);
    CommitResult addProfile(const Profile& profile);
    CommitResult addProfile(const QList<Profile>& profiles);
    // Failures are logged.
    void updateProfile(const Profile& profile, const Profile& originalProfile) override;
    CommitResult deleteProfile(const QString& id);
    CommitResult deleteProfile(const QStringList& ids);
    // The fields `setting` sets.
    CommitResult updateAccountSetting(const AccountSettingOptional& setting);
    // One field, `updateAccountSettingByProperty(&AccountSettingOptional::profession, u"Designer"_qs)`; an
    // unset value makes an edit that changes nothing.
    template <typename T>
    CommitResult updateAccountSettingByProperty(std::optional<T> AccountSettingOptional::*property,
                                                std::optional<T> value);
    // updateAccountSettingByProperty, its result logged.
    void editAccountSetting(std::optional<QString> AccountSettingOptional::*property,
                            const QString& value) override;
    // Records and applies `eventObject` as a new event of this device, then announces it (`DidEvent`) and
    // reloads the widgets. A failure is logged and nothing of the change remains.
    CommitResult handleEvent(const EventObject& eventObject);
    // handleEvent, its result logged.
    void dispatch(const EventObject& eventObject) override;
    // handleEvent.
    CommitResult dispatchWithResult(const EventObject& eventObject) override;

    // `eventObject` as a new event of this device: a fresh id, both ids equal. Stores nothing.
    EventSource packToEventSource(const EventObject& eventObject);
    // Adds the event's row to `context` (the main one when none is given) without saving it.
    CommitResult storeLocalEvent(const EventSource& event, Context* context = nullptr);
    // The event's row and its effect on the stored sessions, saved in one transaction of the main context;
    // then (only when that saved) its effect on the categories, profiles and account setting, the calendar,
    // and the announcement of its object kind. On failure everything is rolled back; so is a session edit
    // that does not apply to the stored session, reported as `notApplied`. GUI thread.
    CommitResult commitLocalEvent(const EventSource& event);
    // The same from any thread: it runs on the GUI thread.
    QFuture<CommitResult> commitLocalEventAsync(const EventSource& event) override;

    // A server reply: its new events deduplicated and given local ids, stored and applied chunk by chunk,
    // the status events of this device it acknowledges pruned, then the sync position moved (never back; GUI
    // thread) and `FinishedSyncing` sent. Call it on the GUI thread; replies queue behind each other. The
    // first reply of a run first applies what an interrupted run left unapplied (`applyPendingEvents`).
    QFuture<RemoteResult> commitRemoteEvents(const PostResponse& response) override;
    QFuture<RemoteResult> commitNewRemoteEvents(const PostResponse& response)
    {
        return commitRemoteEvents(response);
    }
    // Leaves out received events whose origin id is not an event id, is repeated in the list, or is in the
    // log already (each logged); the others in order, each with a fresh local id, after the clock took in
    // its origin id. Runs on the store's worker.
    QFuture<tl::expected<QList<EventSourceDBDTO>, StoreError>>
    convertRemoteToLocalEventId(const QList<EventSourceDBDTO>& newEvents) override;
    // Stores re-identified events with their effects, `remoteChunkSize` per transaction: a chunk's rows, its
    // session changes and the marks of its category, profile and account-setting events are saved
    // together; those lists are then written on the GUI thread, and the marks go once the lists are on the
    // disk. An event that cannot be written or does not apply is logged and skipped; a storage failure
    // stops at the chunk it hit (rolled back) and is returned. Call it on the GUI thread.
    QFuture<RemoteResult> storeRemoteEvents(const QList<EventSourceDBDTO>& events) override;
    // Adds the received event's row (its ids, object kind and JSON) to `context` (the main one when none is
    // given) without saving; gives the event record it holds.
    tl::expected<EventSource, EventCommitError> storeRemoteEvent(const EventSourceDBDTO& event,
                                                                 Context* context = nullptr);
    // Applies the category, profile and account-setting events whose lists an earlier run did not get to
    // write (it stopped after their rows were saved), then clears their marks. Queued like a reply.
    QFuture<RemoteResult> applyPendingEvents();

    static BackgroundAndMainThreadEvent
    processToBackgroundAndMainThreadEvents(const QList<EventSource>& events);

    // Applies `events` in their order: stored sessions (a deleted category's included) on the store's worker,
    // in chunks of `batchChunkSize` each saved, categories, profiles and the account setting on the GUI
    // thread, each list written back at most once, at the end. An event that does not apply changes nothing,
    // is logged, and the rest goes on. Then both contexts are saved, the object kinds of the batch are
    // announced and the widgets reload. Batches run one after another, in the order they were handed over.
    // Call it on the GUI thread; no event is written to the log.
    QFuture<void> commitEvents(const QList<EventSource>& events, bool skipCalendarCreation) override;

    // The effect of a category, profile or account-setting event on the working lists (and, for the
    // account setting, on its manager). A deleted category's sessions are the event's database work
    // (`commitEvent`). GUI thread. `decoded` carries over the events of one pass over the same lists.
    struct DecodedListRecords
    {
        // The ids of categories and profiles that stand in the lists as the decoder made them.
        QSet<QString> projects;
        QSet<QString> profiles;
    };
    void commitThreadSafeEvent(const EventSource& event, QList<Project>& newProjects,
                               QList<Profile>& newProfiles, DecodedListRecords& decoded);
    // The event's work on the stored sessions (a session event, or a deleted category's sessions) through the
    // main-thread repository; a failure is logged. GUI thread.
    void commitEvent(const EventSource& event, bool skipCalendarCreation);
    // The same through the background repository, on the store's worker; a failure is passed on. Call it on
    // the GUI thread.
    QFuture<SessionResult> commitAsyncSessionTaskEvent(const EventSource& event, bool skipCalendarCreation);
    // One session edit with the version `originEventId`: on the GUI thread with failures logged, or on the
    // worker with failures passed on.
    void handleEditSession(const SessionTaskStructOptional& edit, const QString& originEventId,
                           bool skipCalendarCreation);
    QFuture<SessionResult> handleAsyncEditSession(const SessionTaskStructOptional& edit,
                                                  const QString& originEventId, bool skipCalendarCreation);

    // The log's queries (EventLogQueries), with the current sync position.
    FetchRequest getEventSourceDBFetchRequest(const std::optional<QString>& untilLastSyncId,
                                              const std::optional<Predicate>& predicate = std::nullopt) const;
    QFuture<tl::expected<QList<EventSourceDB>, StoreError>>
    getEventSourcesDB(const std::optional<QString>& untilLastSyncId,
                      const std::optional<Predicate>& predicate = std::nullopt) const;
    QFuture<tl::expected<QList<EventSourceDBStruct>, StoreError>>
    getEventSourceDBStruct(const std::optional<QString>& untilLastSyncId) const;
    QFuture<tl::expected<void, StoreError>> deleteAllSessionStatus(const QString& lastSyncId) const;
    // Inside a job of the store's worker.
    tl::expected<QList<EventSourceDB>, StoreError> getEventStoreByIds(const QStringList& ids) const;
    QFuture<EventLogRead> getEventSources(const QString& fromLocalEventId) override;
    QFuture<EventLogRead> getEventSourcesOfObject(const QString& objectId) override;

private:
    struct Batch;
    struct RemoteRun;

    // Runs `start` once the replies handed over before it have ended.
    QFuture<RemoteResult> enqueueRemote(std::function<QFuture<RemoteResult>()> start);
    void startNextRemote();
    // `account`: the event controller's count of resets when the reply was handed over.
    QFuture<RemoteResult> runRemoteCommit(const PostResponse& response, quint64 account);
    QFuture<RemoteResult> runPendingEvents();
    void continueRemoteRun(const std::shared_ptr<RemoteRun>& run);
    void finishRemoteRun(const std::shared_ptr<RemoteRun>& run, RemoteResult result);
    // Category, profile and account-setting parts of claimed `events`, applied in order to the lists as they
    // are now, each edit with only the keys it still wins, and written back at once. `claimedSince`: the
    // count of claims made on this thread when `events` were claimed, if they were; when none was made since,
    // their claims stand as they are.
    void applyListParts(const QList<EventSource>& events, std::optional<quint64> claimedSince = std::nullopt);
    // Claims `event`'s list keys on the GUI thread's context, counted.
    tl::expected<EventSource, StoreError> claimHere(const EventSource& event);
    // Clears the marks of list events of this device once their lists are on the disk (store's worker).
    void clearMarksOnceWritten(const QStringList& originEventIds);

    EventLogQueries queries() const { return EventLogQueries(*m_dataController, *m_eventController); }
    CommitResult commitSettingEdit(const QJsonObject& changes);
    std::optional<SessionTaskStruct> sessionBeforeEdit(const EventSource& event, bool skipCalendarCreation);
    void writeBack(const QList<Project>& newProjects, const QList<Profile>& newProfiles);
    void reloadWidgets();

    void startNextBatch();
    void continueBatch(const std::shared_ptr<Batch>& batch);
    void finishBatch(const std::shared_ptr<Batch>& batch);
    // Claims the event's keys in order with the batch; its list change is applied when the batch ends.
    void applyToLists(Batch& batch, const EventSource& event);

    // Calendar mirroring: each runs later on the GUI thread, reading the switch then.
    void mirrorToCalendar(const SessionEventEffect& effect);
    void mirrorToCalendar(QList<SessionEventEffect> effects);
    static bool changesCalendar(const SessionEventEffect& effect);
    void mirrorNow(const SessionEventEffect& effect);
    bool isCalendarSyncAllowed() const;
    void maybeCreateCalendarEvent(const SessionTaskStruct& task);
    void maybeUpdateCalendarEvent(const SessionTaskStruct& oldTask, const SessionTaskStruct& newTask);
    void maybeDeleteCalendarEvent(const SessionTaskStruct& task);

    EventController* m_eventController;
    DataController* m_dataController;
    MainActorSessionTaskRepositable* m_sessionTaskRepository;
    SessionTaskRepositable& m_asyncSessionTaskRepository;
    ProjectService* m_projectService;
    SettingModelContainer* m_settingModelContainer;
    AccountSettingManager* m_accountSettingManager;
    CalendarManager& m_calendarManager;
    AppState& m_appState;
    std::shared_ptr<WidgetTimelineReloadable> m_widgetCenter;

    std::deque<std::shared_ptr<Batch>> m_batches;    // the first is running
    std::deque<std::function<void()>> m_remoteQueue; // the first is running
    bool m_pendingEventsChecked = false;
    // Claims of list keys made on this thread; a reply's chunk claimed on the worker is claimed again only
    // when one was made while the worker had it.
    quint64 m_claimsHere = 0;
    QStringList m_marksToClear; // list events of this device whose lists are handed to their stores
    // Receives the queued and continued work on the GUI thread; nothing runs once it is gone.
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
    // Writes the rows of a reply's next chunk while the store's worker stores the one before. A pool of
    // its own: the worker waits for it, and the shared pool may be busy with anything.
    std::unique_ptr<QThreadPool> m_remoteRows = std::make_unique<QThreadPool>();
};

// The change dictionary of a difference payload: every member present with its value.
ChangeDictionary toChangeDictionary(const QJsonObject& payload);

template <typename T>
EventControllerRepository::CommitResult
EventControllerRepository::updateAccountSettingByProperty(std::optional<T> AccountSettingOptional::*property,
                                                          std::optional<T> value)
{
    AccountSettingOptional setting;
    setting.*property = std::move(value);
    return commitSettingEdit(toDifferencePayload(setting));
}

} // namespace kairu
