/*
 * Adds up time per category and day, then turns the totals into series ready to draw. A stored
 * category id becomes a slot, the slot leads to a series through `m_seriesOfStoredId`, and the
 * milliseconds land in that series' day cell. Series are held by index, so `m_series` only grows,
 * and `series()` sorts pointers to them rather than the series themselves.
 */
#include "app/analytics/StackedSeriesBuilder.h"

#include "app/analytics/DaySums.h"
#include "app/model/project/NamedColors.h"
#include "app/model/project/ProjectServicable.h"

#include <algorithm>

namespace kairu {

// `m_breaks` must stay the last member: its initialiser calls `addSeries`, which needs the list
// and the hash already built. The break series thus has index 0, and a negative day count gives
// series without days.
StackedSeriesBuilder::StackedSeriesBuilder(qint64 dayCount, const ProjectServicable& projectService)
    : m_dayCount(std::max<qint64>(0, dayCount)), m_projectService(projectService),
      m_breaks(addSeries(REST_KEY, REST_KEY, DSGray()))
{
}

size_t StackedSeriesBuilder::addSeries(const QString& id, const QString& title, const ui::NamedColor& color)
{
    m_byCategoryId.insert(id, m_series.size());
    m_series.push_back({id, title, color, std::vector<qint64>(size_t(m_dayCount), 0)});
    return m_series.size() - 1;
}

void StackedSeriesBuilder::add(const DayPieceSum& sum)
{
    // Every sum names its category's series, whatever its day and type.
    const qsizetype slot = m_storedIds.slotOf(sum.projectId);
    // Slots count up in order of first sight, so one equal to the vector's size is a new id. The
    // service is asked once per stored id, and ids it answers with the same category share one
    // series.
    if (size_t(slot) == m_seriesOfStoredId.size()) {
        const Project project =
            m_projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(sum.projectId);
        const auto known = m_byCategoryId.constFind(project.id);
        m_seriesOfStoredId.push_back(known != m_byCategoryId.cend()
                                         ? *known
                                         : addSeries(project.id, project.title, project.hexColor.color()));
    }
    // With 7 days, indexes 0 to 6 count; a sum at 7 still leaves its category's series in the
    // result.
    if (sum.dayIndex < 0 || sum.dayIndex >= m_dayCount)
        return;
    // A break's pauses are left out like a session's, as its category row counts them.
    const size_t series = sum.type == SessionTaskType::rest ? m_breaks : m_seriesOfStoredId[size_t(slot)];
    m_series[series].milliseconds[size_t(sum.dayIndex)] += sum.millisecondsMinusPause;
}

QList<Series> StackedSeriesBuilder::series() const
{
    std::vector<const StackedSeries*> shown;
    shown.reserve(m_series.size());
    for (const StackedSeries& s : m_series)
        shown.push_back(&s);
    std::stable_sort(shown.begin(), shown.end(), [](const StackedSeries* a, const StackedSeries* b) {
        const bool breakA = a->id == REST_KEY;
        const bool breakB = b->id == REST_KEY;
        if (breakA != breakB)
            return breakB;
        if (a->title != b->title)
            return a->title < b->title;
        return a->id < b->id;
    });
    QList<Series> out;
    out.reserve(qsizetype(shown.size()));
    for (const StackedSeries* s : shown) {
        QList<double> data;
        data.reserve(qsizetype(s->milliseconds.size()));
        for (const qint64 ms : s->milliseconds)
            data.append(millisecondsToSeconds(ms));
        out.append({data, s->title, s->color});
    }
    return out;
}

} // namespace kairu
