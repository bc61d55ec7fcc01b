#include "app/analytics/GenerateByProject.h"

#include "app/analytics/DaySums.h"
#include "app/analytics/SummaryOrder.h"
#include "app/analytics/TextSlots.h"
#include "app/analytics/types/BreakProject.h"
#include "app/model/project/ProjectServicable.h"

#include <numeric>
#include <vector>

namespace kairu {

QList<ProjectSummary> generateByProject(const QList<BreakdownDayWrapper<SessionTaskStruct>>& breakdownSt,
                                        const ProjectServicable& projectService)
{
    return generateByProject(sumDayPieces(breakdownSt), projectService);
}

QList<ProjectSummary> generateByProject(const QList<DayPieceSum>& sums,
                                        const ProjectServicable& projectService)
{
    return generateByProject(refsOf(sums), projectService);
}

QList<ProjectSummary> generateByProject(std::span<const DayPieceSum* const> sums,
                                        const ProjectServicable& projectService)
{
    TextSlots keys;
    std::vector<qint64> milliseconds;
    const auto add = [&](const QString& key, qint64 ms) {
        const qsizetype slot = keys.slotOf(key);
        if (size_t(slot) == milliseconds.size())
            milliseconds.push_back(0);
        milliseconds[size_t(slot)] += ms;
    };
    add(REST_KEY, 0);
    qint64 total = 0;
    for (const DayPieceSum* sum : sums) {
        add(sum->type == SessionTaskType::rest ? REST_KEY : sum->projectId, sum->millisecondsMinusPause);
        total += sum->millisecondsMinusPause;
    }
    // By key first, so rows showing the same fallback category keep one order however the sums came.
    std::vector<qsizetype> order(milliseconds.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    SummaryOrder::sortKeys(order, [&keys](qsizetype slot) -> const QString& { return keys.text(slot); });
    const double totalSecond = millisecondsToSeconds(total);
    QList<ProjectSummary> rows;
    rows.reserve(qsizetype(order.size()));
    for (const qsizetype slot : order) {
        const QString& key = keys.text(slot);
        const double seconds = millisecondsToSeconds(milliseconds[size_t(slot)]);
        rows.append({key == REST_KEY ? BREAK_PROJECT()
                                     : projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(key),
                     seconds / totalSecond, seconds});
    }
    SummaryOrder::sortProjectSummaries(rows);
    return rows;
}

} // namespace kairu
