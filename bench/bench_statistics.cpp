// A year of the benchmark log (about 20,000 sessions in eight categories, every seventh a break) reduced to
// the category rows, the intention rows and the stacked daily series of the year. Targets: the three from the
// day pieces, each summing them itself, at most 15 ms together; the three from sums made once at most 2 ms.
// The period summary of a month and of the year from the fetched session lists (reported), and of the year
// from its sums at most 3 ms, also with the session list in the form the store's worker reads it.
#include "BenchSessions.h"
#include "app/analytics/DaySums.h"
#include "app/analytics/GenerateByIntention.h"
#include "app/analytics/GenerateByProject.h"
#include "app/analytics/GenerateStackedSeries.h"
#include "app/analytics/GenerateStatisticSummary.h"
#include "app/analytics/ProjectSnapshot.h"

#include <QSet>
#include <benchmark/benchmark.h>
#include <ctime>

using namespace kairu;

namespace {

const QDateTime yearStart(QDate(2024, 1, 1), QTime(0, 0), Qt::LocalTime);
const QDateTime yearEnd(QDate(2025, 1, 1), QTime(0, 0), Qt::LocalTime);

ProjectSnapshot benchCategories()
{
    QList<Project> projects;
    for (int c = 0; c < 8; ++c)
        projects.append(Project{QStringLiteral("PROJECT-%1").arg(c), QStringLiteral("Category %1").arg(c),
                                std::nullopt, ProjectStatus::active, ColorHash::allCases()[c]});
    return ProjectSnapshot(projects, projects.first());
}

// Sessions from the year's start, 25 minutes each half an hour apart with one pause, wrapping into the year
// about twice round the clock; forty intentions over eight categories.
QList<SessionTaskStruct> yearOfSessions()
{
    QList<SessionTaskStruct> sessions;
    for (int i = 0; i < 20'000; ++i) {
        // In UTC, as the store decodes its dates.
        const QDateTime start = yearStart.addSecs(qint64(i % 17'000) * 1800 + (i / 17'000) * 600).toUTC();
        SessionTaskStruct task = bench::reportSession(QString::number(i), yearStart, 0);
        task.startDate = start;
        task.endDate = start.addSecs(1500);
        task.meta = {SessionMeta{SessionMetaType::PAUSE, start.addSecs(300), start.addSecs(360)}};
        task.projectId = QStringLiteral("PROJECT-%1").arg(i % 8);
        task.name = QStringLiteral("Intention %1").arg(i % 40);
        task.type = i % 7 == 0 ? SessionTaskType::rest : SessionTaskType::fullFocus;
        sessions.append(task);
    }
    return sessions;
}

QList<BreakdownDayWrapper<SessionTaskStruct>> yearOfPieces()
{
    return toBreakdownDayWrapper(yearOfSessions(), yearStart, yearEnd, true);
}

// The sessions of [start, end) as a fetch by period gives them.
QList<SessionTaskStruct> fetched(const QList<SessionTaskStruct>& sessions, const QDateTime& start,
                                 const QDateTime& end)
{
    QList<SessionTaskStruct> out;
    for (const SessionTaskStruct& task : sessions) {
        if (task.endDate > start && task.startDate < end)
            out.append(task);
    }
    return out;
}

// One category hidden, so the filtered and unfiltered roads both run.
AnalyticsFilter benchFilter()
{
    return AnalyticsFilter{{QStringLiteral("PROJECT-3")}, {}, false};
}

void summaryFromLists(benchmark::State& state, const QDateTime& start, const QDateTime& end,
                      const QDateTime& prevStart)
{
    const auto sessions = yearOfSessions();
    const auto st = fetched(sessions, start, end);
    const auto prevSt = fetched(sessions, prevStart, start);
    const ProjectSnapshot categories = benchCategories();
    const AnalyticsFilter filter = benchFilter();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            generateStatisticSummary(categories, st, prevSt, start, end, prevStart, filter));
    state.counters["sessions"] = double(st.size() + prevSt.size());
}

void summaryOfMonth(benchmark::State& state)
{
    const QDateTime june(QDate(2024, 6, 1), QTime(0, 0), Qt::LocalTime);
    summaryFromLists(state, june, june.addMonths(1), june.addMonths(-1));
}

void summaryOfYear(benchmark::State& state)
{
    // The year before the first session is empty, as a first year of use is.
    summaryFromLists(state, yearStart, yearEnd, yearStart.addYears(-1));
}

void summaryFromYearSums(benchmark::State& state)
{
    const auto sessions = yearOfSessions();
    const auto pieces = toBreakdownDayWrapper(sessions, yearStart, yearEnd, true);
    const auto sums = sumDayPieces(pieces, yearStart.date());
    const QList<DayPieceSum> prevSums;
    const ProjectSnapshot categories = benchCategories();
    const AnalyticsFilter filter = benchFilter();
    for (auto _ : state)
        benchmark::DoNotOptimize(generateStatisticSummary(categories, sums, prevSums, sessions, yearStart,
                                                          yearEnd, yearStart.addYears(-1), filter));
    state.counters["sums"] = double(sums.size());
}

// The same as the view model's worker makes it: the session list as the store's read gives it, one copy of
// each category id and name shared by its sessions, and its ids known distinct, worked out once per read.
void summaryFromYearSumsAsRead(benchmark::State& state)
{
    QList<SessionTaskStruct> sessions = yearOfSessions();
    QSet<QString> texts;
    for (SessionTaskStruct& session : sessions) {
        session.projectId = *texts.insert(session.projectId);
        session.name = *texts.insert(session.name);
    }
    const auto pieces = toBreakdownDayWrapper(sessions, yearStart, yearEnd, true);
    const auto sums = sumDayPieces(pieces, yearStart.date());
    const QList<DayPieceSum> prevSums;
    const ProjectSnapshot categories = benchCategories();
    const AnalyticsFilter filter = benchFilter();
    const bool distinct = hasDistinctIds(sessions);
    for (auto _ : state)
        benchmark::DoNotOptimize(generateStatisticSummary(categories, sums, prevSums, sessions, yearStart,
                                                          yearEnd, yearStart.addYears(-1), filter, distinct));
    state.counters["sums"] = double(sums.size());
}

void fromPieces(benchmark::State& state)
{
    const auto pieces = yearOfPieces();
    const ProjectSnapshot categories = benchCategories();
    for (auto _ : state) {
        benchmark::DoNotOptimize(generateByProject(pieces, categories));
        benchmark::DoNotOptimize(generateByIntention(pieces, categories));
        benchmark::DoNotOptimize(generateStackedSeries(pieces, yearStart, yearEnd, categories));
    }
    state.counters["pieces"] = double(pieces.size());
}

void fromSums(benchmark::State& state)
{
    const auto pieces = yearOfPieces();
    const ProjectSnapshot categories = benchCategories();
    const auto sums = sumDayPieces(pieces, yearStart.date());
    const qint64 days = stackedSeriesDayCount(yearStart, yearEnd);
    for (auto _ : state) {
        benchmark::DoNotOptimize(generateByProject(sums, categories));
        benchmark::DoNotOptimize(generateByIntention(sums, categories));
        benchmark::DoNotOptimize(generateStackedSeries(sums, days, categories));
    }
    state.counters["sums"] = double(sums.size());
}

void summing(benchmark::State& state)
{
    const auto pieces = yearOfPieces();
    for (auto _ : state)
        benchmark::DoNotOptimize(sumDayPieces(pieces, yearStart.date()));
}

} // namespace

BENCHMARK(fromPieces)->Unit(benchmark::kMillisecond);
BENCHMARK(fromSums)->Unit(benchmark::kMillisecond);
BENCHMARK(summing)->Unit(benchmark::kMillisecond);
BENCHMARK(summaryOfMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(summaryOfYear)->Unit(benchmark::kMillisecond);
BENCHMARK(summaryFromYearSums)->Unit(benchmark::kMillisecond);
BENCHMARK(summaryFromYearSumsAsRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
