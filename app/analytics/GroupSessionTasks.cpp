/*
 * Sorts session pieces into hash buckets, either by intention key or by the category the service
 * answers. Both walk the input once and append, which keeps input order within a bucket.
 */
#include "app/analytics/GroupSessionTasks.h"

#include "app/analytics/DaySums.h"
#include "app/model/project/ProjectServicable.h"

namespace kairu {

QHash<QString, SessionPieces> groupSessionTasksByIntention(const SessionPieces& sessionTasks)
{
    QHash<QString, SessionPieces> groups;
    for (const auto& piece : sessionTasks)
        groups[intentionKey(piece.data.name, piece.data.projectId)].append(piece);
    return groups;
}

QHash<QString, SessionPieces> groupSessionTasksByProjectId(const SessionPieces& sessionTasks,
                                                           const ProjectServicable& projectService)
{
    QHash<QString, QString> resolved; // stored id → the id the service answers, asked once per stored id
    QHash<QString, SessionPieces> groups;
    for (const auto& piece : sessionTasks) {
        auto id = resolved.constFind(piece.data.projectId);
        // A stored id seen for the first time is resolved and remembered, so later pieces reuse
        // the answer. If the service answers "b" for both "a" and "b", pieces of either land in
        // the one bucket "b".
        if (id == resolved.cend())
            id = resolved.insert(
                piece.data.projectId,
                projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(piece.data.projectId).id);
        groups[*id].append(piece);
    }
    return groups;
}

} // namespace kairu
