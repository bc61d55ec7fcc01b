// The timeline's text work: splitting long notes at their links, and rows built with every text they show.
#include "app/store/ProjectService.h"
#include "app/timeline/GroupedTimelinePlan.h"
#include "app/timeline/LinkedText.h"
#include "app/timeline/ProcessedText.h"
#include "app/timeline/TimelineItemModel.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

constexpr qsizetype megabyte = 1 << 20;

// 1 MiB of notes with a link every 100 characters.
QString notesWithLinks()
{
    QString text;
    text.reserve(megabyte + 100);
    for (int i = 0; text.size() < megabyte; ++i) {
        const QString link = QStringLiteral("https://example.com/page/%1").arg(i);
        text += link + QString(100 - link.size() - 1, u'a') + u' ';
    }
    return text;
}

// 1 MiB of what almost reads as links: "www." and dots without a host, addresses without a domain.
QString nearLinks()
{
    QString text;
    text.reserve(megabyte + 64);
    while (text.size() < megabyte)
        text += QStringLiteral("www. www..x a.b.c www.www.www.1 user@ @host x@y http:// mailto: ");
    return text;
}

void BM_SplitNotesWithLinks(benchmark::State& state)
{
    const QString text = notesWithLinks();
    for (auto _ : state)
        benchmark::DoNotOptimize(textToArrayOfRawTextAndLink(text).size());
    state.counters["pieces"] = double(textToArrayOfRawTextAndLink(text).size());
}
BENCHMARK(BM_SplitNotesWithLinks)->Unit(benchmark::kMillisecond);

void BM_LinkRunsOfNotesWithLinks(benchmark::State& state)
{
    const QString text = notesWithLinks();
    for (auto _ : state)
        benchmark::DoNotOptimize(textToAttributedStringWithLink(text).links.size());
}
BENCHMARK(BM_LinkRunsOfNotesWithLinks)->Unit(benchmark::kMillisecond);

void BM_SplitNearLinks(benchmark::State& state)
{
    const QString text = nearLinks();
    for (auto _ : state)
        benchmark::DoNotOptimize(textToArrayOfRawTextAndLink(text).size());
}
BENCHMARK(BM_SplitNearLinks)->Unit(benchmark::kMillisecond);

// 10,000 session rows built over the real category service, each read for the texts a row shows.
void BM_TimelineRows(benchmark::State& state)
{
    QTemporaryDir dir;
    auto defaults = std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json")));
    ManualClock clock;
    ManualScheduler scheduler(clock);
    const Project writing{QStringLiteral("P1"), QStringLiteral("Writing"), std::nullopt,
                          ProjectStatus::active, ColorHash::three};
    const auto service = generateMockProjectService(scheduler, defaults, {Project::makeDefault(), writing});
    QList<SessionTaskStruct> tasks;
    // In UTC, as the store and the event log hand them out.
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1'714'554'000, Qt::UTC);
    for (int i = 0; i < 10'000; ++i) {
        const QDateTime start = base.addSecs(qint64(i) * 1800);
        tasks.append(
            SessionTaskStruct{QString::number(i),
                              QStringLiteral("Write %1").arg(i),
                              QString(),
                              start,
                              start.addSecs(1500),
                              SessionTaskType::fullFocus,
                              writing.id,
                              {SessionMeta{SessionMetaType::PAUSE, start.addSecs(60), start.addSecs(120)}}});
    }
    for (auto _ : state) {
        qsizetype length = 0;
        for (const SessionTaskStruct& task : tasks) {
            const TimelineItemModel row(TimelineItemModel::Session{task}, *service);
            length += row.displayedName().size() + row.durationDisplayCompact().size() +
                      row.clockDisplay().size() + row.projectOrCalendarTitle.size() + int(row.totalHeight());
        }
        benchmark::DoNotOptimize(length);
    }
    // Printed as seconds per row ("2.1u" is 2.1 µs).
    state.counters["row"] = benchmark::Counter(double(state.iterations()) * 10'000,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TimelineRows)->Unit(benchmark::kMillisecond);

// A year holding 100,000 sessions sorted latest first and grouped by day: as the store hands them out (oldest
// first), and shuffled.
void BM_SortAndGroupYear(benchmark::State& state)
{
    const bool shuffled = state.range(0) != 0;
    QList<SessionTaskStruct> tasks;
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1'704'067'200, Qt::UTC);
    for (int i = 0; i < 100'000; ++i) {
        const qint64 slot = shuffled ? qint64(i) * 7919 % 100'000 : i;
        const QDateTime start = base.addSecs(slot * 315);
        tasks.append(SessionTaskStruct{QString::number(i),
                                       QStringLiteral("Write"),
                                       QString(),
                                       start,
                                       start.addSecs(1500),
                                       SessionTaskType::fullFocus,
                                       QString(),
                                       {}});
    }
    for (auto _ : state) {
        const auto data = groupedtimeline::groupSessions(tasks);
        benchmark::DoNotOptimize(groupedtimeline::orderedKeys(data).size());
    }
}
BENCHMARK(BM_SortAndGroupYear)->ArgName("shuffled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
