#include "app/analytics/GenerateStatisticSummary.h"

#include "app/analytics/AnalyticsMenu.h"
#include "app/analytics/DaySums.h"
#include "app/analytics/GenerateByIntention.h"
#include "app/analytics/GenerateByProject.h"
#include "app/analytics/GenerateStackedSeries.h"
#include "app/analytics/GetTotalFocusBreakAndMostActiveDay.h"
#include "app/analytics/ProjectSnapshot.h"
#include "app/analytics/SessionTaskFilter.h"
#include "app/model/date/ConvertSecondToHHMM.h"
#include "app/model/project/Project.h"

#include <QDate>
#include <QSet>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace kairu {

namespace {

// Half away from zero, as the overview cells round.
double r1(double x)
{
    return std::round(x * 10.0) / 10.0;
}
double r2(double x)
{
    return std::round(x * 100.0) / 100.0;
}

// A plain quotient: a previous value rounding to 0 gives an infinity or not-a-number, which the screens show
// as they choose.
double change(double current, double previous)
{
    return (current - previous) / r2(previous);
}

QString shortText(double seconds)
{
    return convertSecondToHHMM(seconds, true, false, false);
}

QString longText(double seconds)
{
    return convertSecondToHHMM(seconds, false, false, true);
}

double focusBreakRatio(const TotalFocusBreakAndMostActiveDayPayload& totals)
{
    const double breaks = totals.totalBreakSecond == 0 ? 1.0 : totals.totalBreakSecond;
    return r1(totals.totalFocusSecond / breaks);
}

// The mean of the days with focus, each day's categories truncated to whole seconds; breaks left out.
double averagePerDay(const QList<Series>& series)
{
    QList<qint64> days(series.isEmpty() ? 1 : series.first().data.size(), 0);
    for (const Series& s : series) {
        if (s.title == REST_KEY)
            continue;
        for (qsizetype day = 0; day < days.size() && day < s.data.size(); ++day) {
            const double value = s.data.at(day);
            // Values without a whole-second form count as nothing, as the charts take them.
            if (std::isfinite(value) && std::abs(value) < 9.0e18)
                days[day] += qint64(std::trunc(value));
        }
    }
    qint64 total = 0;
    qint64 counted = 0;
    for (const qint64 day : days) {
        if (day > 0) {
            total += day;
            ++counted;
        }
    }
    return counted == 0 ? 0.0 : double(total) / double(counted);
}

// The current rows of the distribution chart, from its base and, under a category filter, the filtered rows.
QList<ProgressChart> progressChart(const QList<ProjectSummaryWithPrev>& base,
                                   const QList<ProjectSummaryWithPrev>& filtered,
                                   const AnalyticsFilter& filter)
{
    QList<ProgressChart> rows;
    rows.reserve(base.size());
    for (const ProjectSummaryWithPrev& entry : base) {
        const Project& project = entry.projectSummary.project;
        ProgressChart row{project.id, project.title, 0, project.color().light, 0, 0};
        const ProjectSummaryWithPrev* source = &entry;
        if (filter.hasProjectToFilter()) {
            source = nullptr;
            if (!filter.projectIdsToHide.contains(project.id)) {
                for (const ProjectSummaryWithPrev& shown : filtered) {
                    if (shown.projectSummary.project.id == project.id) {
                        source = &shown;
                        break;
                    }
                }
            }
        }
        if (source) {
            row.totalSecond = source->projectSummary.totalSecond;
            row.ratio = source->projectSummary.ratio;
            row.lastTotalSecond = source->prevProjectSummary ? source->prevProjectSummary->totalSecond : 0.0;
        }
        rows.append(std::move(row));
    }
    return rows;
}

// Sessions of the hidden categories skipped, hidden types kept; each session once per period.
std::array<int, 3> moodCounts(const QList<DayPieceSum>& sums, const AnalyticsFilter& filter)
{
    std::array<qint64, 3> counts{0, 0, 0};
    for (const DayPieceSum& sum : sums) {
        if (filter.projectIdsToHide.contains(sum.projectId))
            continue;
        if (sum.type == SessionTaskType::fullFocus)
            counts[0] += sum.sessionCount;
        else if (sum.type == SessionTaskType::partialFocus)
            counts[1] += sum.sessionCount;
        else if (sum.type == SessionTaskType::endEarly)
            counts[2] += sum.sessionCount;
    }
    return {int(counts[0]), int(counts[1]), int(counts[2])};
}

QList<SessionTaskStruct> filteredSessions(const QList<SessionTaskStruct>& sessions,
                                          const AnalyticsFilter& filter)
{
    // Most periods keep every session once: the list is then handed on as it is, not copied.
    std::vector<qsizetype> kept;
    kept.reserve(size_t(sessions.size()));
    QSet<QString> seen;
    seen.reserve(sessions.size());
    const bool filtered = !filter.hasNoFilter();
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        const SessionTaskStruct& session = sessions.at(i);
        if (filtered && !sessionTaskFilterComparator(session, filter))
            continue;
        const qsizetype before = seen.size();
        seen.insert(session.id);
        if (seen.size() == before)
            continue;
        if (filter.notesOnly && session.notes.isEmpty())
            continue;
        kept.push_back(i);
    }
    if (qsizetype(kept.size()) == sessions.size())
        return sessions;
    QList<SessionTaskStruct> out;
    out.reserve(qsizetype(kept.size()));
    for (const qsizetype i : kept)
        out.append(sessions.at(i));
    return out;
}

QList<BreakdownDayWrapper<SessionTaskStruct>>
periodPieces(const QList<SessionTaskStruct>& sessions, const QDateTime& startDate, const QDateTime& endDate)
{
    return toBreakdownDayWrapper(sessions, startDate, endDate, true);
}

} // namespace

QList<BreakdownDayWrapper<SessionTaskStruct>>
filterBreakdownByAnalyticsMenu(const QList<BreakdownDayWrapper<SessionTaskStruct>>& pieces,
                               const AnalyticsFilter& filter)
{
    if (filter.hasNoFilter())
        return pieces;
    QList<BreakdownDayWrapper<SessionTaskStruct>> out;
    for (const auto& piece : pieces) {
        if (sessionTaskFilterComparator(piece.data, filter))
            out.append(piece);
    }
    return out;
}

QList<DayPieceSum> filterBreakdownByAnalyticsMenu(const QList<DayPieceSum>& sums,
                                                  const AnalyticsFilter& filter)
{
    if (filter.hasNoFilter())
        return sums;
    QList<DayPieceSum> out;
    out.reserve(sums.size());
    SessionTaskStruct probe;
    for (const DayPieceSum& sum : sums) {
        probe.type = sum.type;
        probe.projectId = sum.projectId;
        if (sessionTaskFilterComparator(probe, filter))
            out.append(sum);
    }
    return out;
}

QList<ProjectSummaryWithPrev>
generateProjectSummaryWithPrev(const QList<BreakdownDayWrapper<SessionTaskStruct>>& current,
                               const QList<BreakdownDayWrapper<SessionTaskStruct>>& previous,
                               const ProjectServicable& projectService)
{
    return generateProjectSummaryWithPrev(sumDayPieces(current), sumDayPieces(previous), projectService);
}

QList<ProjectSummaryWithPrev> generateProjectSummaryWithPrev(const QList<DayPieceSum>& current,
                                                             const QList<DayPieceSum>& previous,
                                                             const ProjectServicable& projectService)
{
    const QList<ProjectSummary> rows = generateByProject(current, projectService);
    const QList<ProjectSummary> prevRows = generateByProject(previous, projectService);
    QList<ProjectSummaryWithPrev> out;
    out.reserve(rows.size());
    for (const ProjectSummary& row : rows) {
        ProjectSummaryWithPrev entry{row, std::nullopt};
        for (const ProjectSummary& prev : prevRows) {
            if (prev.project.id == row.project.id) {
                entry.prevProjectSummary = prev;
                break;
            }
        }
        out.append(std::move(entry));
    }
    return out;
}

SessionStatisticSummary generateStatisticSummary(const ProjectSnapshot& projectService,
                                                 const QList<SessionTaskStruct>& st,
                                                 const QList<SessionTaskStruct>& prevSt,
                                                 const QDateTime& startDate, const QDateTime& endDate,
                                                 const QDateTime& prevStartDate,
                                                 const AnalyticsFilter& filter)
{
    const auto pieces = periodPieces(st, startDate, endDate);
    const auto prevPieces = periodPieces(prevSt, prevStartDate, startDate);
    // The sessions behind the period's pieces, in order of first appearance.
    QList<SessionTaskStruct> sessions;
    QSet<QString> seen;
    for (const auto& piece : pieces) {
        if (!seen.contains(piece.data.id)) {
            seen.insert(piece.data.id);
            sessions.append(piece.data);
        }
    }
    return generateStatisticSummary(projectService, sumDayPieces(pieces, startDate.toLocalTime().date()),
                                    sumDayPieces(prevPieces, prevStartDate.toLocalTime().date()), sessions,
                                    startDate, endDate, prevStartDate, filter);
}

SessionStatisticSummary generateStatisticSummary(const ProjectServicable& projectService,
                                                 const QList<SessionTaskStruct>& st,
                                                 const QList<SessionTaskStruct>& prevSt,
                                                 const QDateTime& startDate, const QDateTime& endDate,
                                                 const QDateTime& prevStartDate,
                                                 const AnalyticsMenu& analyticsMenu)
{
    return generateStatisticSummary(ProjectSnapshot(projectService), st, prevSt, startDate, endDate,
                                    prevStartDate, analyticsMenu.filter());
}

SessionStatisticSummary
generateStatisticSummary(const ProjectSnapshot& projectService, const QList<DayPieceSum>& sums,
                         const QList<DayPieceSum>& prevSums, const QList<SessionTaskStruct>& sessions,
                         const QDateTime& startDate, const QDateTime& endDate, const QDateTime& prevStartDate,
                         const AnalyticsFilter& filter)
{
    SessionStatisticSummary summary;
    const QList<DayPieceSum> filtered = filterBreakdownByAnalyticsMenu(sums, filter);
    const QList<DayPieceSum> prevFiltered = filterBreakdownByAnalyticsMenu(prevSums, filter);

    AnalyticsSummary& cells = summary.analyticsSummary;
    cells.totalFocusedNeutralDistracted = moodCounts(sums, filter);

    summary.stackedSeriesData =
        generateStackedSeries(filtered, stackedSeriesDayCount(startDate, endDate), projectService);
    const QList<Series> prevSeries =
        generateStackedSeries(prevFiltered, stackedSeriesDayCount(prevStartDate, startDate), projectService);
    summary.byIntention = generateByIntention(filtered, projectService);

    const QList<ProjectSummaryWithPrev> filteredPairs =
        generateProjectSummaryWithPrev(filtered, prevFiltered, projectService);
    // With only a category filter every category of the period keeps its row.
    // Without a category or type filter the two are the same rows, worked out once.
    const bool sameRows = filter.hasTaskTypeToFilter() || !filter.hasProjectToFilter();
    const QList<ProjectSummaryWithPrev> base =
        sameRows ? filteredPairs : generateProjectSummaryWithPrev(sums, prevSums, projectService);
    summary.progressChart = progressChart(base, filteredPairs, filter);

    const TotalFocusBreakAndMostActiveDayPayload totals = getTotalFocusBreakAndMostActiveDay(filtered);
    const TotalFocusBreakAndMostActiveDayPayload prevTotals =
        getTotalFocusBreakAndMostActiveDay(prevFiltered);
    const double average = averagePerDay(summary.stackedSeriesData);
    const double prevAverage = averagePerDay(prevSeries);

    summary.filteredSt = filteredSessions(sessions, filter);

    cells.totalFocus = {shortText(totals.totalFocusSecond), shortText(prevTotals.totalFocusSecond),
                        change(totals.totalFocusSecond, prevTotals.totalFocusSecond)};
    cells.totalBreak = {shortText(totals.totalBreakSecond), QString(),
                        change(totals.totalBreakSecond, prevTotals.totalBreakSecond)};
    const double ratio = focusBreakRatio(totals);
    const double prevRatio = focusBreakRatio(prevTotals);
    // One decimal with a point in every locale; above 100 the ratio is shown as unbounded.
    const QString ratioText = ratio > 100 ? QStringLiteral("\u221e") : QString::number(ratio, 'f', 1);
    cells.focusBreakRatio = {ratioText + QStringLiteral("/1"), QString(), change(ratio, prevRatio)};
    cells.averagePerDay = {shortText(average), longText(prevAverage), change(average, prevAverage)};
    cells.mostFocusedDOT = {toString(totals.mostFocusedDayOfTime), toString(prevTotals.mostFocusedDayOfTime),
                            0};
    cells.mostDistractedDOT = {toString(totals.mostDistractedDayOfTime),
                               toString(prevTotals.mostDistractedDayOfTime), 0};
    return summary;
}

} // namespace kairu
