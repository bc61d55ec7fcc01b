// What each kind of event does to the categories, profiles and account setting, the session work of single
// events, and the calendar mirroring of sessions.
#include "app/sync/EventControllerRepository.h"

#include "app/account/AccountSettingManager.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/DataController.h"
#include "app/store/MainActorSessionTaskRepositable.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskRepositable.h"
#include "app/sync/SyncLog.h"
#include "platform/time/WhenFinished.h"

#include <algorithm>

#include <QPromise>

namespace kairu {

namespace {

// `record` with `changes` merged into its JSON form, or why the result does not read as a record.
template <Diffable T> JsonResult<T> applyChanges(const T& record, const ChangeDictionary& changes)
{
    auto encoded = encoder().encodeValue(record);
    if (!encoded)
        return tl::unexpected(encoded.error());
    return decoder().decodeValue<T>(merge(encoded->toObject(), changes));
}

// Replaces each element whose id is in `changes` by the element with its change applied; an element whose
// change does not read stays as it was. Gives the ids that matched. `decoded` holds the ids whose records
// stand as the decoder made them: their changes apply field by field, which spares a JSON round trip per
// edit when a reply edits one record many times; it holds an id again once every record of it is decoded.
template <Diffable T>
QSet<QString> applyByIds(QList<T>& records, const QHash<QString, ChangeDictionary>& changes,
                         const EventSource& event, QSet<QString>& decoded)
{
    QSet<QString> matched;
    QSet<QString> notDecoded;
    for (T& record : records) {
        const auto change = changes.constFind(record.id);
        if (change == changes.constEnd())
            continue;
        matched.insert(record.id);
        const bool wasDecoded = decoded.contains(record.id);
        if (wasDecoded)
            if (std::optional<T> applied = appliedFieldwise(record, *change)) {
                record = std::move(*applied);
                continue;
            }
        auto applied = applyChanges(record, *change);
        if (applied) {
            record = std::move(*applied);
            continue;
        }
        if (!wasDecoded)
            notDecoded.insert(record.id);
        logEventNotApplied(event, QStringLiteral("the change of %1 does not read: %2")
                                      .arg(record.id, applied.error().localizedDescription()));
    }
    for (const QString& id : std::as_const(matched))
        if (notDecoded.contains(id))
            decoded.remove(id);
        else
            decoded.insert(id);
    return matched;
}

template <class T> bool containsId(const QList<T>& records, const QString& id)
{
    return std::any_of(records.cbegin(), records.cend(), [&id](const T& record) { return record.id == id; });
}

void applyProjectEvent(const ProjectType& change, const EventSource& event, QList<Project>& projects,
                       QSet<QString>& decoded)
{
    if (const auto* added = change.get<ProjectType::AddProject>()) {
        if (containsId(projects, added->project.id)) {
            logEventNotApplied(event, QStringLiteral("the category %1 exists").arg(added->project.id));
        } else {
            projects.append(added->project);
            decoded.remove(added->project.id);
        }
    } else if (const auto* edited = change.get<ProjectType::EditProject>()) {
        const std::optional<QString> target = id(edited->changes);
        if (!target || applyByIds(projects, {{*target, edited->changes}}, event, decoded).isEmpty())
            logEventNotApplied(event, QStringLiteral("no category %1").arg(target.value_or(QString())));
    } else if (const auto* deleted = change.get<ProjectType::DeleteProject>()) {
        projects.removeIf([&deleted](const Project& project) { return project.id == deleted->payload.id; });
        decoded.remove(deleted->payload.id);
    } else if (const auto* list = change.get<ProjectType::EditProjects>()) {
        projects = merge(projects, list->projects);
        decoded.clear();
    }
}

void applyProfileEvent(const ProfileType& change, const EventSource& event, QList<Profile>& profiles,
                       QSet<QString>& decoded)
{
    if (const auto* added = change.get<ProfileType::AddProfile>()) {
        // A profile already present is left alone, so a replayed log keeps one of each.
        for (const Profile& profile : added->profiles) {
            if (containsId(profiles, profile.id)) {
                logEventNotApplied(event, QStringLiteral("the profile %1 exists").arg(profile.id));
            } else {
                profiles.append(profile);
                decoded.remove(profile.id);
            }
        }
    } else if (const auto* edited = change.get<ProfileType::EditProfile>()) {
        // Keyed by their "id" text (the empty text without one); a later change of one id replaces an
        // earlier.
        QHash<QString, ChangeDictionary> byId;
        for (const ChangeDictionary& changes : edited->changes)
            byId.insert(id(changes).value_or(QString()), changes);
        const QSet<QString> matched = applyByIds(profiles, byId, event, decoded);
        for (auto it = byId.cbegin(); it != byId.cend(); ++it)
            if (!matched.contains(it.key()))
                logEventNotApplied(event, QStringLiteral("no profile %1").arg(it.key()));
    } else if (const auto* deleted = change.get<ProfileType::DeleteProfile>()) {
        QStringList ids = deleted->payload.ids;
        // The default profile holds the settings every other one starts from; no device may take it away.
        if (ids.removeAll(Profile::DEFAULT_KEY) > 0)
            logEventNotApplied(event, QStringLiteral("the default profile is kept"));
        profiles.removeIf([&ids](const Profile& profile) { return ids.contains(profile.id); });
        for (const QString& removed : ids)
            decoded.remove(removed);
    }
}

} // namespace

void EventControllerRepository::commitThreadSafeEvent(const EventSource& event, QList<Project>& newProjects,
                                                      QList<Profile>& newProfiles,
                                                      DecodedListRecords& decoded)
{
    if (const ProjectType* project = event.payload.project()) {
        applyProjectEvent(*project, event, newProjects, decoded.projects);
    } else if (const ProfileType* profile = event.payload.profile()) {
        applyProfileEvent(*profile, event, newProfiles, decoded.profiles);
    } else if (const SettingType* setting = event.payload.accountSetting()) {
        const auto& changes = setting->get<SettingType::EditSetting>()->changes;
        if (auto applied = applyChanges(m_accountSettingManager->accountSetting(), changes))
            m_accountSettingManager->save(*applied);
        else
            logEventNotApplied(event, applied.error().localizedDescription());
    }
}

std::optional<SessionTaskStruct> EventControllerRepository::sessionBeforeEdit(const EventSource& event,
                                                                              bool skipCalendarCreation)
{
    const std::optional<QString> id = editedSessionId(event);
    if (!id || skipCalendarCreation || !isCalendarSyncAllowed())
        return std::nullopt;
    return m_sessionTaskRepository->get(*id);
}

void EventControllerRepository::commitEvent(const EventSource& event, bool skipCalendarCreation)
{
    auto applied = applySessionEvent(*m_sessionTaskRepository, context(), event,
                                     sessionBeforeEdit(event, skipCalendarCreation));
    if (!applied) {
        (applied.error().isSemantic() ? logEventNotApplied
                                      : logEventFailed)(event, applied.error().localizedDescription());
        return;
    }
    if (!skipCalendarCreation)
        mirrorToCalendar(*applied);
}

namespace {

// Runs `apply` on the store's worker and hands its effect to `mirror` on the GUI thread before the result
// is given.
template <class Apply, class Mirror>
QFuture<EventControllerRepository::SessionResult> onWorker(DataController& dataController, QObject* context,
                                                           Apply apply, Mirror mirror)
{
    auto promise = std::make_shared<QPromise<EventControllerRepository::SessionResult>>();
    promise->start();
    QFuture<EventControllerRepository::SessionResult> future = promise->future();
    whenFinished(dataController.worker().run(std::move(apply)), context,
                 [promise, mirror = std::move(mirror)](const QFuture<SessionEventResult>& done) {
                     const SessionEventResult result = done.result();
                     if (result)
                         mirror(*result);
                     promise->addResult(result.map([](const SessionEventEffect&) {}));
                     promise->finish();
                 });
    return future;
}

} // namespace

QFuture<EventControllerRepository::SessionResult>
EventControllerRepository::commitAsyncSessionTaskEvent(const EventSource& event, bool skipCalendarCreation)
{
    const bool readBefore = !skipCalendarCreation && isCalendarSyncAllowed();
    SessionTaskRepositable& repository = m_asyncSessionTaskRepository;
    Context& background = backgroundContext();
    return onWorker(
        *m_dataController, m_context.get(),
        [&repository, &background, event, readBefore] {
            const std::optional<QString> id = editedSessionId(event);
            return applySessionEvent(repository, background, event,
                                     id && readBefore ? repository.get(*id).result() : std::nullopt);
        },
        [this, skipCalendarCreation](const SessionEventEffect& effect) {
            if (!skipCalendarCreation)
                mirrorToCalendar(effect);
        });
}

void EventControllerRepository::handleEditSession(const SessionTaskStructOptional& edit,
                                                  const QString& originEventId, bool skipCalendarCreation)
{
    const std::optional<SessionTaskStruct> before = skipCalendarCreation || !isCalendarSyncAllowed()
                                                        ? std::nullopt
                                                        : m_sessionTaskRepository->get(edit.id);
    auto applied = applySessionEdit(*m_sessionTaskRepository, context(), edit, originEventId, before);
    if (!applied) {
        qCInfo(lcSync).noquote() << "Edit" << originEventId << "of" << edit.id
                                 << "does not apply:" << applied.error().localizedDescription();
        return;
    }
    if (!skipCalendarCreation)
        mirrorToCalendar(*applied);
}

QFuture<EventControllerRepository::SessionResult>
EventControllerRepository::handleAsyncEditSession(const SessionTaskStructOptional& edit,
                                                  const QString& originEventId, bool skipCalendarCreation)
{
    const bool readBefore = !skipCalendarCreation && isCalendarSyncAllowed();
    SessionTaskRepositable& repository = m_asyncSessionTaskRepository;
    Context& background = backgroundContext();
    return onWorker(
        *m_dataController, m_context.get(),
        [&repository, &background, edit, originEventId, readBefore] {
            return applySessionEdit(repository, background, edit, originEventId,
                                    readBefore ? repository.get(edit.id).result() : std::nullopt);
        },
        [this, skipCalendarCreation](const SessionEventEffect& effect) {
            if (!skipCalendarCreation)
                mirrorToCalendar(effect);
        });
}

void EventControllerRepository::mirrorToCalendar(const SessionEventEffect& effect)
{
    // Each mirror runs on its own, after the event's work, and reads the switch when it runs.
    if (changesCalendar(effect))
        QMetaObject::invokeMethod(
            m_context.get(), [this, effect] { mirrorNow(effect); }, Qt::QueuedConnection);
}

void EventControllerRepository::mirrorToCalendar(QList<SessionEventEffect> effects)
{
    // A received chunk's mirrors go as one call: one posted call per session was a good part of the GUI
    // thread's time per chunk. Each still runs after the chunk's work and reads the switch when it runs.
    if (std::none_of(effects.cbegin(), effects.cend(), &changesCalendar))
        return;
    QMetaObject::invokeMethod(
        m_context.get(),
        [this, effects = std::move(effects)]() mutable {
            for (const SessionEventEffect& effect : std::as_const(effects))
                if (changesCalendar(effect))
                    mirrorNow(effect);
            // Made on the store's threads: freed there too.
            m_dataController->worker().release(std::exchange(effects, {}));
        },
        Qt::QueuedConnection);
}

bool EventControllerRepository::changesCalendar(const SessionEventEffect& effect)
{
    switch (effect.kind) {
    case SessionEventEffect::Kind::none:
        return false;
    case SessionEventEffect::Kind::updated:
        // Without the record as it was, there is no calendar event to find.
        return effect.before.has_value();
    case SessionEventEffect::Kind::added:
    case SessionEventEffect::Kind::deleted:
        return true;
    }
    return false;
}

void EventControllerRepository::mirrorNow(const SessionEventEffect& effect)
{
    switch (effect.kind) {
    case SessionEventEffect::Kind::none:
        break;
    case SessionEventEffect::Kind::added:
        maybeCreateCalendarEvent(*effect.after);
        break;
    case SessionEventEffect::Kind::updated:
        maybeUpdateCalendarEvent(*effect.before, *effect.after);
        break;
    case SessionEventEffect::Kind::deleted:
        maybeDeleteCalendarEvent(*effect.before);
        break;
    }
}

bool EventControllerRepository::isCalendarSyncAllowed() const
{
    return m_appState.syncSessionEventOnUserCalendar();
}

void EventControllerRepository::maybeCreateCalendarEvent(const SessionTaskStruct& task)
{
    if (!isCalendarSyncAllowed())
        return;
    if (const std::optional<UserCalendar> calendar = m_calendarManager.getIcloudCalendar())
        m_calendarManager.addCalendarEventWithSessionTask(task.toSessionTaskViewStruct(*m_projectService),
                                                          *calendar);
}

void EventControllerRepository::maybeUpdateCalendarEvent(const SessionTaskStruct& oldTask,
                                                         const SessionTaskStruct& newTask)
{
    if (!isCalendarSyncAllowed())
        return;
    m_calendarManager.deleteCalendarEventWithSessionTask(oldTask.toSessionTaskViewStruct(*m_projectService));
    if (const std::optional<UserCalendar> calendar = m_calendarManager.getIcloudCalendar())
        m_calendarManager.addCalendarEventWithSessionTask(newTask.toSessionTaskViewStruct(*m_projectService),
                                                          *calendar);
}

void EventControllerRepository::maybeDeleteCalendarEvent(const SessionTaskStruct& task)
{
    if (!isCalendarSyncAllowed())
        return;
    m_calendarManager.deleteCalendarEventWithSessionTask(task.toSessionTaskViewStruct(*m_projectService));
}

} // namespace kairu
