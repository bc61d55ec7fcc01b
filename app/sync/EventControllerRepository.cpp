#include "app/sync/EventControllerRepository.h"

#include "app/automation/types/WidgetTimelineReloadable.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/store/DataController.h"
#include "app/store/ProjectService.h"
#include "app/sync/EventController.h"
#include "app/sync/EventSourceDBStorage.h"
#include "app/sync/FieldVersions.h"
#include "app/sync/PendingListEvents.h"
#include "app/sync/SyncLog.h"
#include "app/sync/types/DataControllerPublisher.h"
#include "platform/objectstore/StoredValue.h"

#include <QPromise>
#include <algorithm>

namespace kairu {

namespace {

EventControllerRepository::CommitResult storageFailure(const StoreError& error)
{
    return tl::unexpected(EventCommitError{EventCommitError::Kind::storage, error.localizedDescription()});
}

// Why an edit of a session made here does not apply, in words for the person who made it.
QString notAppliedReason(const SessionTaskError& error)
{
    switch (error.kind()) {
    case SessionTaskError::staleVersion:
        return QStringLiteral(
            "The session was changed more recently on another device; this change was not saved.");
    case SessionTaskError::notFound:
        return QStringLiteral("The session is no longer stored; this change was not saved.");
    case SessionTaskError::duplicateId:
    case SessionTaskError::storeFailed:
        break;
    }
    return error.localizedDescription();
}

// Why a change made here cannot be kept: it edits a category or profile that is gone (deleted on another
// device while its editor was open here), or it deletes the default profile, which holds the settings every
// other profile starts from. Kept, it would look saved while nothing changed, or lose the user's base
// settings.
std::optional<QString> refusedHere(const EventSource& event, const QList<Project>& projects,
                                   const QList<Profile>& profiles)
{
    const auto holds = [](const auto& records, const std::optional<QString>& id) {
        return id && std::any_of(records.cbegin(), records.cend(),
                                 [&id](const auto& record) { return record.id == *id; });
    };
    if (const ProjectType* project = event.payload.project()) {
        if (const auto* edited = project->get<ProjectType::EditProject>();
            edited && !holds(projects, id(edited->changes)))
            return QStringLiteral("The category was deleted on another device; this change was not saved.");
    } else if (const ProfileType* profile = event.payload.profile()) {
        if (const auto* edited = profile->get<ProfileType::EditProfile>())
            for (const ChangeDictionary& changes : edited->changes)
                if (!holds(profiles, id(changes).value_or(QString()))) // no id: the profile of the empty id
                    return QStringLiteral(
                        "The profile was deleted on another device; this change was not saved.");
        if (const auto* deleted = profile->get<ProfileType::DeleteProfile>();
            deleted && deleted->payload.ids.contains(Profile::DEFAULT_KEY))
            return QStringLiteral("The default profile cannot be deleted.");
    }
    return std::nullopt;
}

bool isMainThreadEvent(const EventSource& event)
{
    return event.payload.project() || event.payload.profile() || event.payload.accountSetting();
}

// The log's records that `predicate` selects, oldest first; rows whose data does not read are left out.
QFuture<EventControllerRepositable::EventLogRead> readLog(DataController& dataController, Predicate predicate)
{
    Context& background = dataController.backgroundContext();
    return dataController.worker().run(
        [&background, predicate = std::move(predicate)]() -> EventControllerRepositable::EventLogRead {
            FetchRequest request = EventSourceDB::fetchRequest();
            request.predicate = predicate;
            request.sortDescriptors = {SortDescriptor{QStringLiteral("localEventId"), true}};
            const auto rows = EventSourceDBStorage::fetch(request, background);
            if (!rows)
                return tl::unexpected(rows.error().localizedDescription());
            return toEventSources(*rows);
        });
}

} // namespace

ChangeDictionary toChangeDictionary(const QJsonObject& payload)
{
    ChangeDictionary changes;
    for (auto it = payload.begin(); it != payload.end(); ++it)
        changes.insert(it.key(), it.value());
    return changes;
}

EventControllerRepository::EventControllerRepository(EventController& eventController,
                                                     DataController& dataController,
                                                     MainActorSessionTaskRepositable& sessionTaskRepository,
                                                     SessionTaskRepositable& asyncSessionTaskRepository,
                                                     ProjectService& projectService,
                                                     SettingModelContainer& settingModelContainer,
                                                     AccountSettingManager& accountSettingManager,
                                                     CalendarManager& calendarManager, AppState& appState,
                                                     std::shared_ptr<WidgetTimelineReloadable> widgetCenter)
    : m_eventController(&eventController), m_dataController(&dataController),
      m_sessionTaskRepository(&sessionTaskRepository),
      m_asyncSessionTaskRepository(asyncSessionTaskRepository), m_projectService(&projectService),
      m_settingModelContainer(&settingModelContainer), m_accountSettingManager(&accountSettingManager),
      m_calendarManager(calendarManager), m_appState(appState), m_widgetCenter(std::move(widgetCenter))
{
    m_remoteRows->setMaxThreadCount(1);
}

EventControllerRepository::~EventControllerRepository()
{
    // Work handed to the store's worker holds the event controller, which its owner releases after this
    // object: what is queued there finishes first.
    if (m_dataController)
        m_dataController->worker().run([] {}).waitForFinished();
}

Context& EventControllerRepository::context() const
{
    return m_dataController->context();
}

Context& EventControllerRepository::backgroundContext() const
{
    return m_dataController->backgroundContext();
}

void EventControllerRepository::synchronize()
{
    m_dataController->synchronize();
}

tl::expected<void, StoreError> EventControllerRepository::saveContext()
{
    return m_dataController->saveContext();
}

EventControllerRepository::CommitResult EventControllerRepository::addSession(const SessionTaskStruct& task)
{
    return handleEvent(EventObject::Session(SessionType::AddSession{task}));
}

EventControllerRepository::CommitResult EventControllerRepository::deleteSession(const QString& id)
{
    return handleEvent(EventObject::Session(SessionType::DeleteSession{DeleteSessionPayload{id}}));
}

EventControllerRepository::CommitResult EventControllerRepository::addProject(const Project& project)
{
    return handleEvent(EventObject::Project(ProjectType::AddProject{project}));
}

EventControllerRepository::CommitResult
EventControllerRepository::updateProject(const Project& updatedProject, const Project& originalProject)
{
    return handleEvent(
        EventObject::Project(ProjectType::EditProject{diffed(updatedProject, originalProject)}));
}

EventControllerRepository::CommitResult
EventControllerRepository::updateProject(const OptionalProject& updatedProject,
                                         const Project& originalProject)
{
    // Diffed as whole categories: an unset field of the partial one is "unchanged", never "empty".
    return updateProject(originalProject.merge(updatedProject), originalProject);
}

EventControllerRepository::CommitResult EventControllerRepository::deleteProject(const QString& id)
{
    return handleEvent(EventObject::Project(ProjectType::DeleteProject{DeleteSessionPayload{id}}));
}

EventControllerRepository::CommitResult EventControllerRepository::addProfile(const Profile& profile)
{
    return addProfile(QList<Profile>{profile});
}

EventControllerRepository::CommitResult EventControllerRepository::addProfile(const QList<Profile>& profiles)
{
    return handleEvent(EventObject::Profile(ProfileType::AddProfile{profiles}));
}

void EventControllerRepository::updateProfile(const Profile& profile, const Profile& originalProfile)
{
    handleEvent(EventObject::Profile(ProfileType::EditProfile{{diffed(profile, originalProfile)}}));
}

EventControllerRepository::CommitResult EventControllerRepository::deleteProfile(const QString& id)
{
    return deleteProfile(QStringList{id});
}

EventControllerRepository::CommitResult EventControllerRepository::deleteProfile(const QStringList& ids)
{
    return handleEvent(EventObject::Profile(ProfileType::DeleteProfile{BulkDeletePayload{ids}}));
}

EventControllerRepository::CommitResult
EventControllerRepository::updateAccountSetting(const AccountSettingOptional& setting)
{
    return handleEvent(
        EventObject::AccountSetting(SettingType::EditSetting{diffed(setting, AccountSettingOptional{})}));
}

EventControllerRepository::CommitResult
EventControllerRepository::commitSettingEdit(const QJsonObject& changes)
{
    return handleEvent(EventObject::AccountSetting(SettingType::EditSetting{toChangeDictionary(changes)}));
}

void EventControllerRepository::editAccountSetting(std::optional<QString> AccountSettingOptional::*property,
                                                   const QString& value)
{
    updateAccountSettingByProperty(property, std::optional<QString>(value));
}

EventControllerRepository::CommitResult EventControllerRepository::handleEvent(const EventObject& eventObject)
{
    const EventSource event = packToEventSource(eventObject);
    auto committed = commitLocalEvent(event);
    if (!committed) {
        logEventFailed(event, committed.error().localizedDescription());
        return committed;
    }
    m_eventController->send(EventController::Events::DidEvent);
    reloadWidgets();
    return {};
}

void EventControllerRepository::dispatch(const EventObject& eventObject)
{
    handleEvent(eventObject);
}

EventControllerRepository::CommitResult
EventControllerRepository::dispatchWithResult(const EventObject& eventObject)
{
    return handleEvent(eventObject);
}

EventSource EventControllerRepository::packToEventSource(const EventObject& eventObject)
{
    qCDebug(lcSync).noquote() << "EVENT OBJECT" << eventObject.objectId() << eventObject.type();
    const QString id = m_eventController->generateId();
    return EventSource(id, id, eventObject);
}

EventControllerRepository::CommitResult EventControllerRepository::storeLocalEvent(const EventSource& event,
                                                                                   Context* context)
{
    const auto row = toEventSourceDBStruct(event);
    if (!row)
        return tl::unexpected(
            EventCommitError{EventCommitError::Kind::encoding, row.error().localizedDescription()});
    if (auto inserted = EventSourceDBStorage::insert(*row, context ? *context : this->context()); !inserted)
        return storageFailure(inserted.error());
    return {};
}

EventControllerRepository::CommitResult EventControllerRepository::commitLocalEvent(const EventSource& event)
{
    qCDebug(lcSync) << "================== COMMIT EVENT STARTS";
    if (const auto refusal =
            refusedHere(event, m_projectService->projects(), m_settingModelContainer->profiles()))
        return tl::unexpected(EventCommitError{EventCommitError::Kind::notApplied, *refusal});
    Context& main = context();
    // A failure below rolls back whatever is pending, so only this event may be: another writer's change
    // whose save failed is saved first.
    if (main.hasChanges())
        if (auto saved = main.save(); !saved)
            return storageFailure(saved.error());
    // Reads come before the first write, so that a read the store fails cannot cost the row.
    const std::optional<SessionTaskStruct> before = sessionBeforeEdit(event, false);
    if (auto stored = storeLocalEvent(event, &main); !stored) {
        main.rollback();
        return stored;
    }
    auto applied = applySessionEvent(*m_sessionTaskRepository, main, event, before);
    if (!applied && !applied.error().isSemantic()) {
        main.rollback();
        return tl::unexpected(
            EventCommitError{EventCommitError::Kind::storage, applied.error().localizedDescription()});
    }
    if (!applied && editedSessionId(event)) {
        // An edit made here that the stored session cannot take (each field it sets was changed later on
        // another device, or the session is gone) is not kept, so it neither reaches other devices nor
        // passes for saved: the caller hears why.
        main.rollback();
        return tl::unexpected(
            EventCommitError{EventCommitError::Kind::notApplied, notAppliedReason(applied.error())});
    }
    if (!applied)
        logEventNotApplied(event, applied.error().localizedDescription());
    // The list changes it wins are recorded with the row, and so is its mark: the lists are written after
    // this transaction, and until they are on the disk a restart applies the event again.
    const auto claimed = claimHere(event);
    if (!claimed) {
        main.rollback();
        return storageFailure(claimed.error());
    }
    const bool listEvent = isMainThreadEvent(event);
    if (listEvent)
        if (auto marked = pendinglists::mark(main, event.originEventId); !marked) {
            main.rollback();
            return storageFailure(marked.error());
        }
    if (auto saved = saveContext(); !saved) {
        main.rollback();
        return storageFailure(saved.error());
    }

    // Categories, profiles and the account setting change only once the row is saved.
    const BackgroundAndMainThreadEvent split = processToBackgroundAndMainThreadEvents({*claimed});
    if (!split.mainThreadEvents.isEmpty()) {
        QList<Project> newProjects = m_projectService->projects();
        QList<Profile> newProfiles = m_settingModelContainer->profiles();
        DecodedListRecords decoded;
        for (const EventSource& mainThreadEvent : split.mainThreadEvents)
            commitThreadSafeEvent(mainThreadEvent, newProjects, newProfiles, decoded);
        writeBack(newProjects, newProfiles);
    }
    if (listEvent)
        clearMarksOnceWritten({event.originEventId});
    if (applied)
        mirrorToCalendar(*applied);
    DataControllerPublisher::shared().commitEventSucceeds({event.payload.objectId()});
    qCDebug(lcSync) << "================== COMMIT EVENT ENDS";
    return {};
}

QFuture<EventControllerRepository::CommitResult>
EventControllerRepository::commitLocalEventAsync(const EventSource& event)
{
    auto promise = std::make_shared<QPromise<CommitResult>>();
    promise->start();
    QFuture<CommitResult> future = promise->future();
    QMetaObject::invokeMethod(m_context.get(), [this, promise, event] {
        promise->addResult(commitLocalEvent(event));
        promise->finish();
    });
    return future;
}

EventControllerRepository::BackgroundAndMainThreadEvent
EventControllerRepository::processToBackgroundAndMainThreadEvents(const QList<EventSource>& events)
{
    BackgroundAndMainThreadEvent split;
    for (const EventSource& event : events)
        (isMainThreadEvent(event) ? split.mainThreadEvents : split.backgroundEvents).append(event);
    return split;
}

void EventControllerRepository::writeBack(const QList<Project>& newProjects,
                                          const QList<Profile>& newProfiles)
{
    if (newProjects != m_projectService->projects()) {
        m_projectService->setProjects(newProjects);
        // Handed to the category file now, so the marks of these events can go once it is written.
        m_projectService->invalidateNow();
    }
    if (newProfiles != m_settingModelContainer->profiles())
        m_settingModelContainer->setProfiles(newProfiles);
}

void EventControllerRepository::clearMarksOnceWritten(const QStringList& originEventIds)
{
    const bool queued = !m_marksToClear.isEmpty();
    m_marksToClear += originEventIds;
    if (queued)
        return;
    // From the event loop, so that a burst of changes is one job, and the worker never waits on the disk in
    // the middle of a change. Nothing waits for it: a mark that stays only makes the next start apply its
    // event again.
    QMetaObject::invokeMethod(
        m_context.get(),
        [this] {
            Context& background = backgroundContext();
            (void)m_dataController->worker().run([&background, ids = std::exchange(m_marksToClear, {})] {
                // Whatever another job left pending is saved on its own, so a rollback takes only the marks.
                if (background.hasChanges())
                    if (auto saved = background.save(); !saved)
                        background.rollback();
                auto cleared = pendinglists::clearOnceWritten(background, ids).and_then([&background] {
                    return background.save();
                });
                if (!cleared) {
                    background.rollback();
                    qCWarning(lcSync).noquote()
                        << "Marks of applied events stay, they apply again at the next start:"
                        << cleared.error().localizedDescription();
                }
            });
        },
        Qt::QueuedConnection);
}

void EventControllerRepository::reloadWidgets()
{
    if (m_widgetCenter)
        m_widgetCenter->reloadAllTimelines();
}

FetchRequest
EventControllerRepository::getEventSourceDBFetchRequest(const std::optional<QString>& untilLastSyncId,
                                                        const std::optional<Predicate>& predicate) const
{
    return queries().getEventSourceDBFetchRequest(untilLastSyncId, predicate);
}

QFuture<tl::expected<QList<EventSourceDB>, StoreError>>
EventControllerRepository::getEventSourcesDB(const std::optional<QString>& untilLastSyncId,
                                             const std::optional<Predicate>& predicate) const
{
    return queries().getEventSourcesDB(untilLastSyncId, predicate);
}

QFuture<tl::expected<QList<EventSourceDBStruct>, StoreError>>
EventControllerRepository::getEventSourceDBStruct(const std::optional<QString>& untilLastSyncId) const
{
    return queries().getEventSourceDBStruct(untilLastSyncId);
}

QFuture<tl::expected<void, StoreError>>
EventControllerRepository::deleteAllSessionStatus(const QString& lastSyncId) const
{
    return queries().deleteAllSessionStatus(lastSyncId);
}

tl::expected<QList<EventSourceDB>, StoreError>
EventControllerRepository::getEventStoreByIds(const QStringList& ids) const
{
    return queries().getEventStoreByIds(ids);
}

QFuture<EventControllerRepositable::EventLogRead>
EventControllerRepository::getEventSources(const QString& fromLocalEventId)
{
    return readLog(*m_dataController,
                   Predicate{QStringLiteral("localEventId > ?"), {toStoredText(fromLocalEventId)}});
}

QFuture<EventControllerRepositable::EventLogRead>
EventControllerRepository::getEventSourcesOfObject(const QString& objectId)
{
    return readLog(*m_dataController, Predicate{QStringLiteral("objectId = ?"), {toStoredText(objectId)}});
}

} // namespace kairu
