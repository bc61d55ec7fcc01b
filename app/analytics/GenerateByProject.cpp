#include "app/analytics/GenerateByProject.h"

#include "app/analytics/DayPieceSum.h"
#include "app/analytics/SummaryOrder.h"
#include "app/analytics/types/BreakProject.h"
#include "app/model/project/ProjectServicable.h"

#include <QHash>

namespace kairu {

QList<ProjectSummary> generateByProject(const QList<BreakdownDayWrapper<SessionTaskStruct>>& breakdownSt,
                                        const ProjectServicable& projectService)
{
    return generateByProject(sumDayPieces(breakdownSt), projectService);
}

QList<ProjectSummary> generateByProject(const QList<DayPieceSum>& sums,
                                        const ProjectServicable& projectService)
{
    QHash<QString, qint64> milliseconds{{REST_KEY, 0}};
    qint64 total = 0;
    for (const DayPieceSum& sum : sums) {
        milliseconds[sum.type == SessionTaskType::rest ? REST_KEY : sum.projectId] +=
            sum.millisecondsMinusPause;
        total += sum.millisecondsMinusPause;
    }
    // By key first, so rows showing the same fallback category keep one order however the sums came.
    QList<QString> keys = milliseconds.keys();
    SummaryOrder::sortKeys(keys);
    const double totalSecond = millisecondsToSeconds(total);
    QList<ProjectSummary> rows;
    rows.reserve(keys.size());
    for (const QString& key : keys) {
        const double seconds = millisecondsToSeconds(milliseconds.value(key));
        rows.append({key == REST_KEY ? BREAK_PROJECT()
                                     : projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(key),
                     seconds / totalSecond, seconds});
    }
    SummaryOrder::sortProjectSummaries(rows);
    return rows;
}

} // namespace kairu
