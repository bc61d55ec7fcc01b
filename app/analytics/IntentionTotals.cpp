/*
 * Adds up day sums per intention key and turns the totals into sorted rows with each row's share
 * of the time. Adding gives each key a slot in order of first appearance, and the totals sit in a
 * vector indexed by that slot. Building the rows reads these totals without changing them, so more
 * sums can be added afterwards.
 */
#include "app/analytics/IntentionTotals.h"

#include "app/analytics/SummaryOrder.h"
#include "app/analytics/types/GenerateTaskName.h"
#include "app/model/project/ProjectServicable.h"

#include <numeric>

namespace kairu {

void IntentionTotals::add(const DayPieceSum& sum)
{
    // Breaks are left out before the grand total grows, so shares are of the time without breaks.
    if (sum.type == SessionTaskType::rest)
        return;
    const qsizetype slot = m_keys.slotOf(sum.intentionKey);
    // A slot equal to the vector's size means a new key; appending here keeps slots and totals in
    // step.
    if (size_t(slot) == m_totals.size())
        m_totals.emplace_back();
    Total& entry = m_totals[size_t(slot)];
    // Must run before the sum is added below, while the entry still holds the earlier first
    // session to compare with. A sum without pieces has no first session and cannot set the
    // category.
    if (sum.pieceCount > 0 && entry.sum.precedesFirst(sum.firstStart, sum.firstId))
        entry.projectId = sum.projectId;
    entry.sum.add(sum);
    m_total += sum.millisecondsMinusPause;
}

QList<IntentionData> IntentionTotals::rows(const ProjectServicable& projectService) const
{
    // By key first, so keys equal once normalised keep one order however the sums came.
    std::vector<qsizetype> order(m_totals.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    SummaryOrder::sortKeys(order, [this](qsizetype slot) -> const QString& { return m_keys.text(slot); });
    const double totalSecond = millisecondsToSeconds(m_total);
    // Rows are many, their categories few: each category is looked up once.
    TextSlots projectIds;
    std::vector<Project> projects;
    QList<IntentionData> rows;
    rows.reserve(qsizetype(order.size()));
    for (const qsizetype slot : order) {
        const Total& entry = m_totals[size_t(slot)];
        const DayPieceSum& sum = entry.sum;
        const qsizetype projectSlot = projectIds.slotOf(entry.projectId);
        if (size_t(projectSlot) == projects.size())
            projects.push_back(
                projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(entry.projectId));
        const Project& project = projects[size_t(projectSlot)];
        const double seconds = millisecondsToSeconds(sum.millisecondsMinusPause);
        // The share is a fraction, not a percentage: 1800 seconds out of 7200 give 0.25.
        rows.append({m_keys.text(slot), generateTaskName(sum.firstName, project), seconds,
                     int(sum.sessionCount), project, seconds / totalSecond});
    }
    SummaryOrder::sortIntentionData(rows);
    return rows;
}

} // namespace kairu
