/*
 * Reduces day pieces to category rows by the same chain of overloads, each handing a more
 * condensed form to the next until one accumulator has taken in the sums and builds the rows.
 */
#include "app/analytics/GenerateByProject.h"

#include "app/analytics/DaySums.h"
#include "app/analytics/ProjectTotals.h"

namespace kairu {

QList<ProjectSummary> generateByProject(const QList<BreakdownDayWrapper<SessionTaskStruct>>& breakdownSt,
                                        const ProjectServicable& projectService)
{
    return generateByProject(sumDayPieces(breakdownSt), projectService);
}

QList<ProjectSummary> generateByProject(const QList<DayPieceSum>& sums,
                                        const ProjectServicable& projectService)
{
    // The references point into `sums`, which outlives this call, so nothing is copied.
    return generateByProject(refsOf(sums), projectService);
}

QList<ProjectSummary> generateByProject(std::span<const DayPieceSum* const> sums,
                                        const ProjectServicable& projectService)
{
    ProjectTotals totals;
    totals.add(sums);
    return totals.rows(projectService);
}

} // namespace kairu
