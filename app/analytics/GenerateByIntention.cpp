#include "app/analytics/GenerateByIntention.h"

#include "app/analytics/DayPieceSum.h"
#include "app/analytics/SummaryOrder.h"
#include "app/analytics/types/GenerateTaskName.h"
#include "app/model/project/ProjectServicable.h"

#include <QHash>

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
    QHash<QString, IntentionTotal> totals;
    qint64 total = 0;
    for (const DayPieceSum& sum : sums) {
        if (sum.type == SessionTaskType::rest)
            continue;
        IntentionTotal& entry = totals[sum.intentionKey];
        if (sum.pieceCount > 0 && entry.sum.precedesFirst(sum.firstStart, sum.firstId))
            entry.projectId = sum.projectId;
        entry.sum.add(sum);
        total += sum.millisecondsMinusPause;
    }
    const double totalSecond = millisecondsToSeconds(total);
    // By key first, so keys equal once normalised keep one order however the sums came.
    QList<QString> keys = totals.keys();
    SummaryOrder::sortKeys(keys);
    QList<IntentionData> rows;
    rows.reserve(keys.size());
    for (const QString& key : keys) {
        const IntentionTotal& entry = *totals.constFind(key);
        const DayPieceSum& sum = entry.sum;
        SessionTaskStruct first;
        first.name = sum.firstName;
        first.projectId = entry.projectId;
        const double seconds = millisecondsToSeconds(sum.millisecondsMinusPause);
        rows.append({key, generateTaskName(first, projectService), seconds, int(sum.sessionCount),
                     projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(entry.projectId),
                     seconds / totalSecond});
    }
    SummaryOrder::sortIntentionData(rows);
    return rows;
}

} // namespace kairu
