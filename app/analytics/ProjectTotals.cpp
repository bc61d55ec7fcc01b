/*
 * Collects milliseconds per key and makes the summary rows only when asked. `m_keys` numbers the
 * keys and `m_milliseconds` holds each one's sum at that number, so the two must grow together.
 * Shares are taken against `m_total` as it stands at the call, so rows made earlier do not follow
 * later additions.
 */
#include "app/analytics/ProjectTotals.h"

#include "app/analytics/DaySums.h"
#include "app/analytics/SummaryOrder.h"
#include "app/analytics/types/BreakProject.h"
#include "app/model/project/ProjectServicable.h"

#include <numeric>

namespace kairu {

// Uses the private `add`, which leaves `m_total` alone.
ProjectTotals::ProjectTotals()
{
    // The break row is always there.
    add(REST_KEY, 0);
}

void ProjectTotals::add(const QString& key, qint64 milliseconds)
{
    const qsizetype slot = m_keys.slotOf(key);
    // A new key is expected at the next free number, equal to the present size, so one push makes
    // its place.
    if (size_t(slot) == m_milliseconds.size())
        m_milliseconds.push_back(0);
    m_milliseconds[size_t(slot)] += milliseconds;
}

void ProjectTotals::add(std::span<const DayPieceSum* const> sums)
{
    for (const DayPieceSum* sum : sums)
        add(*sum);
}

void ProjectTotals::add(const DayPieceSum& sum)
{
    add(sum.type == SessionTaskType::rest ? REST_KEY : sum.projectId, sum.millisecondsMinusPause);
    // Breaks count in the total too, so the other rows' shares are of all time, not of working
    // time.
    m_total += sum.millisecondsMinusPause;
}

QList<ProjectSummary> ProjectTotals::rows(const ProjectServicable& projectService) const
{
    QList<ProjectSummary> rows;
    for (KeyedProjectSummary& row : keyedRows(projectService))
        rows.append(std::move(row.summary));
    return rows;
}

QList<KeyedProjectSummary> ProjectTotals::keyedRows(const ProjectServicable& projectService) const
{
    // By key first, so rows showing the same fallback category keep one order however the sums came.
    std::vector<qsizetype> order(m_milliseconds.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    SummaryOrder::sortKeys(order, [this](qsizetype slot) -> const QString& { return m_keys.text(slot); });
    const double totalSecond = millisecondsToSeconds(m_total);
    QList<KeyedProjectSummary> rows;
    rows.reserve(qsizetype(order.size()));
    for (const qsizetype slot : order) {
        const QString& key = m_keys.text(slot);
        // 1,800,000 of 7,200,000 ms gives 1800 seconds and a share of 0.25.
        const double seconds = millisecondsToSeconds(m_milliseconds[size_t(slot)]);
        rows.append(
            {key,
             {key == REST_KEY ? BREAK_PROJECT()
                              : projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(key),
              seconds / totalSecond, seconds}});
    }
    SummaryOrder::sortProjectSummaries(rows);
    return rows;
}

} // namespace kairu
