/*
 * Turns day pieces into intention rows through a chain of overloads: pieces are summed, the sums
 * referenced, and the references fed to one accumulator that then yields the rows.
 */
#include "app/analytics/GenerateByIntention.h"

#include "app/analytics/DaySums.h"
#include "app/analytics/IntentionTotals.h"

namespace kairu {

QList<IntentionData> generateByIntention(const QList<BreakdownDayWrapper<SessionTaskStruct>>& breakdownSt,
                                         const ProjectServicable& projectService)
{
    // No first day is passed, so all sums fall on day 0 with an unknown part of day; intention
    // rows use neither.
    return generateByIntention(sumDayPieces(breakdownSt), projectService);
}

QList<IntentionData> generateByIntention(const QList<DayPieceSum>& sums,
                                         const ProjectServicable& projectService)
{
    return generateByIntention(refsOf(sums), projectService);
}

QList<IntentionData> generateByIntention(std::span<const DayPieceSum* const> sums,
                                         const ProjectServicable& projectService)
{
    IntentionTotals totals;
    for (const DayPieceSum* sum : sums)
        totals.add(*sum);
    return totals.rows(projectService);
}

} // namespace kairu
