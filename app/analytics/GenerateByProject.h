#pragma once

#include "app/analytics/types/ProjectSummary.h"
#include "app/model/breakdown/BreakdownDayWrapper.h"
#include "app/model/session/SessionTaskStruct.h"

#include <QList>
#include <span>

namespace kairu {

struct DayPieceSum;
class ProjectServicable;

// One row per stored category id of the pieces, breaks under the break category, whose row is always there
// and always last; the others by larger total, then greater category id. Each row's seconds are its pieces'
// lengths less their pauses, its ratio those seconds over the list's sum (0 ÷ 0 stays not-a-number). An id
// the service no longer knows keeps its own row, showing the service's fallback category.
QList<ProjectSummary> generateByProject(const QList<BreakdownDayWrapper<SessionTaskStruct>>& breakdownSt,
                                        const ProjectServicable& projectService);
// The same from the pieces' sums.
QList<ProjectSummary> generateByProject(const QList<DayPieceSum>& sums,
                                        const ProjectServicable& projectService);
// The same from sums picked out of a list.
QList<ProjectSummary> generateByProject(std::span<const DayPieceSum* const> sums,
                                        const ProjectServicable& projectService);

} // namespace kairu
