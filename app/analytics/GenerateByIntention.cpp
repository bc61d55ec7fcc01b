#include "app/analytics/GenerateByIntention.h"

#include "app/analytics/DaySums.h"
#include "app/analytics/SummaryOrder.h"
#include "app/analytics/TextSlots.h"
#include "app/analytics/types/GenerateTaskName.h"
#include "app/model/project/ProjectServicable.h"

#include <numeric>
#include <vector>

namespace kairu {

namespace {

struct IntentionTotal
{
    DayPieceSum sum;   // the key's sums added up, its first session the earliest of them
    QString projectId; // the stored id of that first session
};

} // namespace

QList<IntentionData> generateByIntention(const QList<BreakdownDayWrapper<SessionTaskStruct>>& breakdownSt,
                                         const ProjectServicable& projectService)
{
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
    TextSlots keys;
    std::vector<IntentionTotal> totals;
    qint64 total = 0;
    for (const DayPieceSum* sum : sums) {
        if (sum->type == SessionTaskType::rest)
            continue;
        const qsizetype slot = keys.slotOf(sum->intentionKey);
        if (size_t(slot) == totals.size())
            totals.emplace_back();
        IntentionTotal& entry = totals[size_t(slot)];
        if (sum->pieceCount > 0 && entry.sum.precedesFirst(sum->firstStart, sum->firstId))
            entry.projectId = sum->projectId;
        entry.sum.add(*sum);
        total += sum->millisecondsMinusPause;
    }
    // By key first, so keys equal once normalised keep one order however the sums came.
    std::vector<qsizetype> order(totals.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    SummaryOrder::sortKeys(order, [&keys](qsizetype slot) -> const QString& { return keys.text(slot); });
    const double totalSecond = millisecondsToSeconds(total);
    // Rows are many, their categories few: each category is looked up once.
    TextSlots projectIds;
    std::vector<Project> projects;
    QList<IntentionData> rows;
    rows.reserve(qsizetype(order.size()));
    for (const qsizetype slot : order) {
        const IntentionTotal& entry = totals[size_t(slot)];
        const DayPieceSum& sum = entry.sum;
        const qsizetype projectSlot = projectIds.slotOf(entry.projectId);
        if (size_t(projectSlot) == projects.size())
            projects.push_back(
                projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(entry.projectId));
        const Project& project = projects[size_t(projectSlot)];
        const double seconds = millisecondsToSeconds(sum.millisecondsMinusPause);
        rows.append({keys.text(slot), generateTaskName(sum.firstName, project), seconds,
                     int(sum.sessionCount), project, seconds / totalSecond});
    }
    SummaryOrder::sortIntentionData(rows);
    return rows;
}

} // namespace kairu
