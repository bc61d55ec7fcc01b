#pragma once

#include "app/analytics/ProjectSnapshot.h"
#include "app/model/RecordsTestEnvironment.h"
#include "app/model/breakdown/BreakdownDayWrapper.h"
#include "app/model/project/Project.h"
#include "app/model/session/SessionTaskStruct.h"

#include <QList>
#include <cmath>

namespace kairu::testing {

using Pieces = QList<BreakdownDayWrapper<SessionTaskStruct>>;

// Work and Read are known, Old is archived, and "deleted" is an id the service no longer lists, answered by
// the selected category, Work.
inline Project category(const QString& id, const QString& title, ColorHash color,
                        ProjectStatus status = ProjectStatus::active)
{
    return Project{id, title, std::nullopt, status, color};
}
inline Project work()
{
    return category("work", "Work", ColorHash::one);
}
inline Project read()
{
    return category("read", "Read", ColorHash::two);
}
inline Project archived()
{
    return category("old", "Old", ColorHash::three, ProjectStatus::archived);
}
inline ProjectSnapshot categories()
{
    return ProjectSnapshot({work(), read(), archived()}, work());
}

// A session of `minutes` from `start` (negative minutes end before the start), with pauses given as
// (minutes after the start, length in minutes).
inline SessionTaskStruct sessionAt(const QString& id, const QDateTime& start, int minutes,
                                   const QString& projectId = "work", const QString& name = "Write",
                                   SessionTaskType type = SessionTaskType::fullFocus,
                                   const QList<std::pair<int, int>>& pauses = {})
{
    SessionTaskStruct task{id,   name,      QString(), start, start.addSecs(qint64(minutes) * 60),
                           type, projectId, {}};
    for (const auto& [from, length] : pauses)
        task.meta.append(SessionMeta{SessionMetaType::PAUSE, start.addSecs(qint64(from) * 60),
                                     start.addSecs(qint64(from + length) * 60)});
    return task;
}

// Every day piece of the sessions, none left out.
inline Pieces allPieces(const QList<SessionTaskStruct>& sessions)
{
    return toBreakdownDayWrapper(sessions, local(1970, 1, 2), local(2100, 1, 1), false);
}

// Equal, not-a-number included.
inline bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace kairu::testing
