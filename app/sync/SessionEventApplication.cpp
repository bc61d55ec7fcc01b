#include "app/sync/SessionEventApplication.h"

#include "app/model/project/Project.h"
#include "app/model/session/TemporarySessionTaskStructOptional.h"
#include "app/store/MainActorSessionTaskRepositable.h"
#include "app/store/SessionTaskRepositable.h"
#include "app/sync/EventSourceDB.h"
#include "app/sync/EventSourceDBStorage.h"
#include "app/sync/FieldVersions.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/StoredValue.h"

#include <map>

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
    auto updateFields(const TemporarySessionTaskStructOptional& task, const QString& version)
    {
        return m_repository.updateFields(task, version).result();
    }
    auto delete_(const QString& id) { return m_repository.delete_(id).result(); }
    auto deleteAllByProject(const QString& projectId)
    {
        return m_repository.deleteAllByProject(projectId).result();
    }

private:
    SessionTaskRepositable& m_repository;
};

// The fields an edit sets, by their keys in the event's JSON.
QStringList editedKeys(const TemporarySessionTaskStructOptional& overlay)
{
    QStringList keys;
    const auto note = [&keys](bool set, const char* key) {
        if (set)
            keys << QString::fromLatin1(key);
    };
    note(overlay.name.has_value(), "name");
    note(overlay.notes.has_value(), "notes");
    note(overlay.startDate.has_value(), "start_date");
    note(overlay.endDate.has_value(), "end_date");
    note(overlay.type.has_value(), "type");
    note(overlay.projectId.has_value(), "project_id");
    note(overlay.meta.has_value(), "meta");
    return keys;
}

// Only the fields in `won`.
TemporarySessionTaskStructOptional keepFields(const TemporarySessionTaskStructOptional& overlay,
                                              const QSet<QString>& won)
{
    TemporarySessionTaskStructOptional kept{overlay.id};
    const auto keep = [&won](auto& to, const auto& from, const char* key) {
        if (won.contains(QString::fromLatin1(key)))
            to = from;
    };
    keep(kept.name, overlay.name, "name");
    keep(kept.notes, overlay.notes, "notes");
    keep(kept.startDate, overlay.startDate, "start_date");
    keep(kept.endDate, overlay.endDate, "end_date");
    keep(kept.type, overlay.type, "type");
    keep(kept.projectId, overlay.projectId, "project_id");
    keep(kept.meta, overlay.meta, "meta");
    return kept;
}

// Field by field: each field the edit sets changes unless a later edit of it was applied (a field never
// edited carries the session's own id, that of the add that made it). The pauses are one field: an edit
// that sets them replaces the whole list, as the session form leaves it.
template <class Repository>
SessionEventResult edit(Repository& repository, Context& context, const SessionTaskStructOptional& change,
                        const QString& originEventId, const std::optional<SessionTaskStruct>& before)
{
    const TemporarySessionTaskStructOptional overlay =
        TemporarySessionTaskStructOptional::from(change).normalize();
    FieldVersions versions(context);
    auto claimed =
        versions.claim(FieldVersions::session(), overlay.id, editedKeys(overlay), originEventId, overlay.id);
    if (!claimed)
        return tl::unexpected(SessionTaskError::fromStore(claimed.error()));
    if (!claimed->fresh)
        return tl::unexpected(SessionTaskError(SessionTaskError::staleVersion));
    // A session that is not there yet keeps what the edit won: its add may still be on its way from another
    // device, and takes these fields when it comes (withEarlyEdits).
    auto updated = repository.updateFields(keepFields(overlay, claimed->won), originEventId);
    if (!updated)
        return tl::unexpected(updated.error());
    return SessionEventEffect{SessionEventEffect::Kind::updated, before, *updated};
}

// The session just added, with the edits of it that arrived before it: the keys each still wins were
// recorded then, and its values are in the log under its origin id.
template <class Repository>
tl::expected<SessionTaskStruct, SessionTaskError> withEarlyEdits(Repository& repository, Context& context,
                                                                 const SessionTaskStruct& added)
{
    auto keys = FieldVersions(context).keysAfter(FieldVersions::session(), added.id, added.id);
    if (!keys)
        return tl::unexpected(SessionTaskError::fromStore(keys.error()));
    if (keys->isEmpty())
        return added;
    std::map<QString, QSet<QString>> wonBy; // by origin id, oldest first
    for (auto it = keys->cbegin(); it != keys->cend(); ++it)
        wonBy[it.value()].insert(it.key());
    QStringList placeholders;
    QVariantList ids;
    for (const auto& [originEventId, won] : wonBy) {
        placeholders << QStringLiteral("?");
        ids << toStoredText(originEventId);
    }
    FetchRequest request = EventSourceDB::fetchRequest();
    request.predicate = Predicate{QStringLiteral("originEventId IN (%1)").arg(placeholders.join(u',')), ids};
    const auto rows = EventSourceDBStorage::fetch(request, context);
    if (!rows)
        return tl::unexpected(SessionTaskError::fromStore(rows.error()));
    QHash<QString, SessionTaskStructOptional> edits;
    for (const EventSource& event : toEventSources(*rows))
        if (const SessionType* session = event.payload.session())
            if (const auto* edited = session->get<SessionType::EditSession>();
                edited && edited->overlay.id == added.id)
                edits.insert(event.originEventId, edited->overlay);
    SessionTaskStruct current = added;
    for (const auto& [originEventId, won] : wonBy) {
        const auto edit = edits.constFind(originEventId);
        if (edit == edits.constEnd())
            continue; // its row did not read: the add's own value stays
        const TemporarySessionTaskStructOptional overlay = TemporarySessionTaskStructOptional::from(*edit);
        auto updated = repository.updateFields(keepFields(overlay.normalize(), won), originEventId);
        if (!updated)
            return tl::unexpected(updated.error());
        current = *updated;
    }
    return current;
}

template <class Repository>
SessionEventResult add(Repository& repository, Context& context, const SessionTaskStruct& task,
                       const QString& originEventId)
{
    // Every device knows the session under the id of the event that made it, in the same normalised form.
    SessionTaskStruct record = task;
    record.id = originEventId;
    record = record.normalize();
    // Its deletion came first (another device's, whose reply reached this one before the add's).
    auto deleted = FieldVersions(context).isDeleted(FieldVersions::session(), record.id);
    if (!deleted)
        return tl::unexpected(SessionTaskError::fromStore(deleted.error()));
    if (*deleted)
        return tl::unexpected(SessionTaskError(SessionTaskError::staleVersion));
    auto added = repository.add(record, originEventId);
    if (added) {
        auto complete = withEarlyEdits(repository, context, *added);
        if (!complete)
            return tl::unexpected(complete.error());
        return SessionEventEffect{SessionEventEffect::Kind::added, std::nullopt, *complete};
    }
    if (added.error().kind() != SessionTaskError::duplicateId)
        return tl::unexpected(added.error());
    return edit(repository, context, record.toOptional(), originEventId, std::nullopt);
}

// Sessions stay under the default category when theirs is gone.
template <class Repository>
tl::expected<SessionTaskStruct, SessionTaskError>
refileUnderDefault(Repository& repository, const QString& id, const QString& deletionId)
{
    TemporarySessionTaskStructOptional moved{id};
    moved.projectId = Project::makeDefault().id;
    // The later of its own version and the deletion's: the same on every device, whatever came first.
    return repository.updateFields(moved, deletionId);
}

// A session that an add or edit leaves in a category whose deletion was applied (and that was not added
// again since): filed there before the deletion, it goes as that deletion's own sessions went (no event, no
// calendar change); filed there later, by a device that had not heard of the deletion yet, it is recorded
// work and stays, under the default category.
template <class Repository>
SessionEventResult unlessCategoryDeleted(Repository& repository, Context& context, SessionEventResult applied)
{
    if (!applied || !applied->after || applied->after->projectId.isEmpty())
        return applied;
    const QString& categoryId = applied->after->projectId;
    FieldVersions versions(context);
    auto deletion = versions.deletedBy(FieldVersions::category(), categoryId);
    if (!deletion)
        return tl::unexpected(SessionTaskError::fromStore(deletion.error()));
    if (!*deletion)
        return applied;
    auto earlier = versions.sessionsFiledBefore(categoryId, **deletion);
    if (!earlier)
        return tl::unexpected(SessionTaskError::fromStore(earlier.error()));
    if (!earlier->contains(applied->after->id)) {
        auto kept = refileUnderDefault(repository, applied->after->id, **deletion);
        if (!kept)
            return tl::unexpected(kept.error());
        applied->after = *kept;
        return applied;
    }
    auto removed = repository.delete_(applied->after->id);
    if (!removed)
        return tl::unexpected(removed.error());
    return SessionEventEffect{};
}

template <class Repository>
SessionEventResult apply(Repository& repository, Context& context, const EventSource& event,
                         const std::optional<SessionTaskStruct>& before)
{
    if (const SessionType* session = event.payload.session()) {
        if (const auto* added = session->get<SessionType::AddSession>())
            return unlessCategoryDeleted(repository, context,
                                         add(repository, context, added->task, event.originEventId));
        if (const auto* edited = session->get<SessionType::EditSession>())
            return unlessCategoryDeleted(
                repository, context, edit(repository, context, edited->overlay, event.originEventId, before));
        if (const auto* deleted = session->get<SessionType::DeleteSession>()) {
            // Kept, so that the add, should it come later, does not bring the session back.
            auto recorded = FieldVersions(context).recordDeleted(FieldVersions::session(),
                                                                 deleted->payload.id, event.originEventId);
            if (!recorded)
                return tl::unexpected(SessionTaskError::fromStore(recorded.error()));
            auto removed = repository.delete_(deleted->payload.id);
            if (!removed)
                return tl::unexpected(removed.error());
            return SessionEventEffect{SessionEventEffect::Kind::deleted, *removed, std::nullopt};
        }
    }
    if (const ProjectType* project = event.payload.project()) {
        // A deleted category takes the sessions filed there before it along; they leave no events and no
        // calendar changes. Those filed there later stay, under the default category.
        if (const auto* deleted = project->get<ProjectType::DeleteProject>()) {
            FieldVersions versions(context);
            const QString& categoryId = deleted->payload.id;
            auto recorded =
                versions.recordDeleted(FieldVersions::category(), categoryId, event.originEventId);
            if (!recorded)
                return tl::unexpected(SessionTaskError::fromStore(recorded.error()));
            auto stillDeleted = versions.isDeleted(FieldVersions::category(), categoryId);
            if (!stillDeleted)
                return tl::unexpected(SessionTaskError::fromStore(stillDeleted.error()));
            if (*stillDeleted) {
                // Measured against the deletion in force, which a replayed older one does not replace.
                auto deletion = versions.deletedBy(FieldVersions::category(), categoryId);
                if (!deletion)
                    return tl::unexpected(SessionTaskError::fromStore(deletion.error()));
                const QString deletionId = deletion->value_or(event.originEventId);
                auto later = versions.sessionsFiledSince(categoryId, deletionId);
                if (!later)
                    return tl::unexpected(SessionTaskError::fromStore(later.error()));
                for (const QString& id : *later)
                    if (auto kept = refileUnderDefault(repository, id, deletionId); !kept)
                        return tl::unexpected(kept.error());
                auto removed = repository.deleteAllByProject(categoryId);
                if (!removed)
                    return tl::unexpected(removed.error());
            } else {
                // The category was added again later (a replay, or a late arrival): sessions filed there
                // after this deletion were kept when they came, and stay.
                auto filed = versions.sessionsFiledBefore(categoryId, event.originEventId);
                if (!filed)
                    return tl::unexpected(SessionTaskError::fromStore(filed.error()));
                for (const QString& id : *filed)
                    if (auto removed = repository.delete_(id); !removed)
                        return tl::unexpected(removed.error());
            }
        }
    }
    return SessionEventEffect{};
}

} // namespace

SessionEventResult applySessionEvent(MainActorSessionTaskRepositable& repository, Context& context,
                                     const EventSource& event, const std::optional<SessionTaskStruct>& before)
{
    return apply(repository, context, event, before);
}

SessionEventResult applySessionEvent(SessionTaskRepositable& repository, Context& context,
                                     const EventSource& event, const std::optional<SessionTaskStruct>& before)
{
    OnItsThread onItsThread(repository);
    return apply(onItsThread, context, event, before);
}

SessionEventResult applySessionEdit(MainActorSessionTaskRepositable& repository, Context& context,
                                    const SessionTaskStructOptional& change, const QString& originEventId,
                                    const std::optional<SessionTaskStruct>& before)
{
    return edit(repository, context, change, originEventId, before);
}

SessionEventResult applySessionEdit(SessionTaskRepositable& repository, Context& context,
                                    const SessionTaskStructOptional& change, const QString& originEventId,
                                    const std::optional<SessionTaskStruct>& before)
{
    OnItsThread onItsThread(repository);
    return edit(onItsThread, context, change, originEventId, before);
}

std::optional<QString> editedSessionId(const EventSource& event)
{
    if (const SessionType* session = event.payload.session())
        if (const auto* edited = session->get<SessionType::EditSession>())
            return edited->overlay.id;
    return std::nullopt;
}

} // namespace kairu
