#include "app/analytics/GenerateStackedSeries.h"

#include "app/analytics/DaySums.h"
#include "app/analytics/TextSlots.h"
#include "app/model/project/NamedColors.h"
#include "app/model/project/ProjectServicable.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace kairu {

namespace {

struct StackedSeries
{
    QString id;
    QString title;
    ui::NamedColor color;
    std::vector<qint64> milliseconds;
};

} // namespace

qint64 stackedSeriesDayCount(const QDateTime& startDate, const QDateTime& endDate)
{
    return std::max<qint64>(0, startDate.toLocalTime().date().daysTo(endDate.toLocalTime().date()));
}

QList<Series> generateStackedSeries(const QList<BreakdownDayWrapper<SessionTaskStruct>>& breakdownSt,
                                    const QDateTime& startDate, const QDateTime& endDate,
                                    const ProjectServicable& projectService)
{
    return generateStackedSeries(sumDayPieces(breakdownSt, startDate.toLocalTime().date()),
                                 stackedSeriesDayCount(startDate, endDate), projectService);
}

QList<Series> generateStackedSeries(const QList<DayPieceSum>& sums, qint64 dayCount,
                                    const ProjectServicable& projectService)
{
    return generateStackedSeries(refsOf(sums), dayCount, projectService);
}

QList<Series> generateStackedSeries(std::span<const DayPieceSum* const> sums, qint64 dayCount,
                                    const ProjectServicable& projectService)
{
    dayCount = std::max<qint64>(0, dayCount);
    std::vector<StackedSeries> series;
    QHash<QString, size_t> byCategoryId; // the id the service answers → its series
    TextSlots storedIds;
    std::vector<size_t> seriesOfStoredId; // by slot of the stored id: the series it adds to
    const auto add = [&](const QString& id, const QString& title, const ui::NamedColor& color) {
        byCategoryId.insert(id, series.size());
        series.push_back({id, title, color, std::vector<qint64>(size_t(dayCount), 0)});
        return series.size() - 1;
    };
    const size_t breaks = add(REST_KEY, REST_KEY, DSGray());
    // Every sum names its category's series, whatever its day and type. One pass: a year's sums are read from
    // memory once.
    for (const DayPieceSum* sum : sums) {
        const qsizetype slot = storedIds.slotOf(sum->projectId);
        if (size_t(slot) == seriesOfStoredId.size()) {
            const Project project =
                projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(sum->projectId);
            const auto known = byCategoryId.constFind(project.id);
            seriesOfStoredId.push_back(known != byCategoryId.cend()
                                           ? *known
                                           : add(project.id, project.title, project.hexColor.color()));
        }
        if (sum->dayIndex < 0 || sum->dayIndex >= dayCount)
            continue;
        const size_t day = size_t(sum->dayIndex);
        if (sum->type == SessionTaskType::rest)
            series[breaks].milliseconds[day] += sum->spanMilliseconds;
        else
            series[seriesOfStoredId[size_t(slot)]].milliseconds[day] += sum->millisecondsMinusPause;
    }
    std::stable_sort(series.begin(), series.end(), [](const StackedSeries& a, const StackedSeries& b) {
        const bool breakA = a.id == REST_KEY;
        const bool breakB = b.id == REST_KEY;
        if (breakA != breakB)
            return breakB;
        if (a.title != b.title)
            return a.title < b.title;
        return a.id < b.id;
    });
    QList<Series> out;
    out.reserve(qsizetype(series.size()));
    for (const StackedSeries& s : series) {
        QList<double> data;
        data.reserve(qsizetype(s.milliseconds.size()));
        for (const qint64 ms : s.milliseconds)
            data.append(millisecondsToSeconds(ms));
        out.append({data, s.title, s.color});
    }
    return out;
}

} // namespace kairu
