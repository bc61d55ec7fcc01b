#pragma once

#include "app/model/breakdown/BreakdownDayWrapper.h"
#include "app/model/session/SessionTaskStruct.h"

#include <QHash>
#include <QList>
#include <QString>

namespace kairu {

class ProjectServicable;

using SessionPieces = QList<BreakdownDayWrapper<SessionTaskStruct>>;

// The pieces by intention key (`intentionKey`: the name in lower case, "_", the stored category id), breaks
// and pauses included, each list in input order. Hash maps: callers sort what they show.
QHash<QString, SessionPieces> groupSessionTasksByIntention(const SessionPieces& sessionTasks);

// The pieces by the id of the category the service answers for their stored id, so an id it no longer knows
// joins its fallback category; each list in input order.
QHash<QString, SessionPieces> groupSessionTasksByProjectId(const SessionPieces& sessionTasks,
                                                           const ProjectServicable& projectService);

} // namespace kairu
