#include "app/sync/SessionEventApplication.h"

#include "app/model/session/TemporarySessionTaskStructOptional.h"
#include "app/store/MainActorSessionTaskRepositable.h"
#include "app/store/SessionTaskRepositable.h"

namespace kairu {

namespace {

// The background repository's calls made on its own context's thread, where each has finished when it
// returns.
class OnItsThread
{
public:
    explicit OnItsThread(SessionTaskRepositable& repository) : m_repository(repository) {}

    auto add(const SessionTaskStruct& task, const QString& version)
    {
        return m_repository.add(task, version).result();
    }
    auto update(const TemporarySessionTaskStructOptional& task, const QString& version)
    {
        return m_repository.update(task, version).result();
    }
    auto delete_(const QString& id) { return m_repository.delete_(id).result(); }
    auto deleteAllByProject(const QString& projectId)
    {
        return m_repository.deleteAllByProject(projectId).result();
    }

private:
    SessionTaskRepositable& m_repository;
};

template <class Repository>
SessionEventResult edit(Repository& repository, const SessionTaskStructOptional& change,
                        const QString& originEventId, const std::optional<SessionTaskStruct>& before)
{
    TemporarySessionTaskStructOptional overlay = TemporarySessionTaskStructOptional::from(change);
    overlay.meta = std::nullopt; // an edit never changes the pauses a session recorded
    auto updated = repository.update(overlay.normalize(), originEventId);
    if (!updated)
        return tl::unexpected(updated.error());
    return SessionEventEffect{SessionEventEffect::Kind::updated, before, *updated};
}

template <class Repository>
SessionEventResult add(Repository& repository, const SessionTaskStruct& task, const QString& originEventId)
{
    // Every device knows the session under the id of the event that made it, in the same normalised form.
    SessionTaskStruct record = task;
    record.id = originEventId;
    record = record.normalize();
    auto added = repository.add(record, originEventId);
    if (added)
        return SessionEventEffect{SessionEventEffect::Kind::added, std::nullopt, *added};
    if (added.error().kind() != SessionTaskError::duplicateId)
        return tl::unexpected(added.error());
    return edit(repository, record.toOptional(), originEventId, std::nullopt);
}

template <class Repository>
SessionEventResult apply(Repository& repository, const EventSource& event,
                         const std::optional<SessionTaskStruct>& before)
{
    if (const SessionType* session = event.payload.session()) {
        if (const auto* added = session->get<SessionType::AddSession>())
            return add(repository, added->task, event.originEventId);
        if (const auto* edited = session->get<SessionType::EditSession>())
            return edit(repository, edited->overlay, event.originEventId, before);
        if (const auto* deleted = session->get<SessionType::DeleteSession>()) {
            auto removed = repository.delete_(deleted->payload.id);
            if (!removed)
                return tl::unexpected(removed.error());
            return SessionEventEffect{SessionEventEffect::Kind::deleted, *removed, std::nullopt};
        }
    }
    if (const ProjectType* project = event.payload.project()) {
        // A deleted category takes its sessions along; they leave no events and no calendar changes.
        if (const auto* deleted = project->get<ProjectType::DeleteProject>()) {
            auto removed = repository.deleteAllByProject(deleted->payload.id);
            if (!removed)
                return tl::unexpected(removed.error());
        }
    }
    return SessionEventEffect{};
}

} // namespace

SessionEventResult applySessionEvent(MainActorSessionTaskRepositable& repository, const EventSource& event,
                                     const std::optional<SessionTaskStruct>& before)
{
    return apply(repository, event, before);
}

SessionEventResult applySessionEvent(SessionTaskRepositable& repository, const EventSource& event,
                                     const std::optional<SessionTaskStruct>& before)
{
    OnItsThread onItsThread(repository);
    return apply(onItsThread, event, before);
}

SessionEventResult applySessionEdit(MainActorSessionTaskRepositable& repository,
                                    const SessionTaskStructOptional& change, const QString& originEventId,
                                    const std::optional<SessionTaskStruct>& before)
{
    return edit(repository, change, originEventId, before);
}

SessionEventResult applySessionEdit(SessionTaskRepositable& repository,
                                    const SessionTaskStructOptional& change, const QString& originEventId,
                                    const std::optional<SessionTaskStruct>& before)
{
    OnItsThread onItsThread(repository);
    return edit(onItsThread, change, originEventId, before);
}

std::optional<QString> editedSessionId(const EventSource& event)
{
    if (const SessionType* session = event.payload.session())
        if (const auto* edited = session->get<SessionType::EditSession>())
            return edited->overlay.id;
    return std::nullopt;
}

} // namespace kairu
