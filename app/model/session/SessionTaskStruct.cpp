/*
 * Implements the session record's clean-up, its exchange with overlays and its conversion for
 * views. Overlay work is delegated to the generic field walkers, while the clean-up works through
 * pointers so that partial records can use it too.
 */
#include "app/model/session/SessionTaskStruct.h"

#include "app/model/project/ProjectServicable.h"
#include "app/model/record/Overlay.h"
#include "app/model/session/SessionTaskStructOptional.h"
#include "app/model/session/SessionTaskViewStruct.h"

namespace kairu {

namespace session::detail {

void normalizeFields(QString* name, QDateTime* startDate, QDateTime* endDate, QList<SessionMeta>* meta)
{
    if (name)
        *name = name->trimmed();
    // Without both dates there is no interval to clamp to, so only the name has been changed.
    if (!startDate || !endDate)
        return;
    if (meta) {
        for (SessionMeta& m : *meta) {
            // In a session from 10:00 to 11:00, a pause from 09:50 to 10:10 becomes 10:00 to
            // 10:10.
            m.startDate = std::max(m.startDate, *startDate);
            m.endDate = std::min(m.endDate, *endDate);
        }
    }
    // A session from 10:00 to 09:00 ends at 10:05, 300 seconds after its start; equal dates stay
    // as they are.
    if (*endDate < *startDate)
        *endDate = startDate->addSecs(300);
}

} // namespace session::detail

SessionTaskStructOptional SessionTaskStruct::toOptional() const
{
    return overlay::copyFields<SessionTaskStruct, SessionTaskStructOptional>(*this);
}

SessionTaskStruct SessionTaskStruct::merge(const SessionTaskStructOptional& overlay) const
{
    // The id is taken from the overlay without a presence test, unlike the optional fields.
    return overlay::merge(*this, overlay, overlay::IdentityFrom::overlay);
}

DiffHasChanged<SessionTaskStructOptional>
SessionTaskStruct::diff(const SessionTaskStructOptional& overlay) const
{
    return overlay::diff(*this, overlay);
}

SessionTaskStruct SessionTaskStruct::normalize() const
{
    SessionTaskStruct out = *this;
    session::detail::normalizeFields(&out.name, &out.startDate, &out.endDate, &out.meta);
    return out;
}

SessionTaskViewStruct
SessionTaskStruct::toSessionTaskViewStruct(const ProjectServicable& projectService) const
{
    // Values are matched by position, so their order must follow the view struct. An unknown
    // project id yields the selected category.
    return SessionTaskViewStruct{id,
                                 name,
                                 notes,
                                 startDate,
                                 endDate,
                                 type,
                                 projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(projectId),
                                 meta};
}

QList<SessionTaskViewStruct> toSessionTaskViewStructs(const QList<SessionTaskStruct>& tasks,
                                                      const ProjectServicable& projectService)
{
    QList<SessionTaskViewStruct> out;
    out.reserve(tasks.size());
    for (const SessionTaskStruct& task : tasks)
        out.append(task.toSessionTaskViewStruct(projectService));
    return out;
}

} // namespace kairu
