// The export's text for 100,000 sessions, as CSV and as JSON, the work that runs off the GUI thread
// (target: at most 1 s each).
#include "app/preferences/SessionExporter.h"

#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

constexpr int kSessions = 100'000;

const QList<SessionTaskViewStruct>& sessions()
{
    // Built on the first call and kept, so both formats encode the same list.
    static const QList<SessionTaskViewStruct> all = [] {
        const QDateTime first = QDateTime(QDate(2019, 1, 1), QTime(8, 0), Qt::UTC);
        // The quotes and comma need quoting in CSV, and the quotes need escaping in JSON, so the
        // figure includes that work.
        const Project category{u"P1"_qs, u"Deep \"work\", mostly"_qs, 0, ProjectStatus::active,
                               ColorHash::two};
        QList<SessionTaskViewStruct> list;
        list.reserve(kSessions);
        for (int i = 0; i < kSessions; ++i) {
            // Starts are 30 minutes apart and sessions last 25, so none overlap: session 2 runs
            // from 09:00 to 09:25 with its pause from 09:05 to 09:06. The cast makes the product
            // 64-bit before it is added.
            const QDateTime start = first.addSecs(qint64(i) * 1800);
            list.append({u"s%1"_qs.arg(i),
                         u"Write chapter %1/2"_qs.arg(i % 97),
                         u"  Went well, mostly\n"_qs,
                         start,
                         start.addSecs(1500),
                         SessionTaskType::fullFocus,
                         category,
                         {SessionMeta{SessionMetaType::PAUSE, start.addSecs(300), start.addSecs(360)}}});
        }
        return list;
    }();
    return all;
}

void BM_ExportText(benchmark::State& state)
{
    const auto type = state.range(0) == 0 ? ExportType::CSV : ExportType::JSON;
    qsizetype bytes = 0;
    for (auto _ : state) {
        const auto text = SessionExporter::encode(sessions(), type);
        // A call that yields no text counts as 0; the counter shows the last iteration's size.
        bytes = text ? text->size() : 0;
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(type == ExportType::CSV ? "CSV" : "JSON");
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_ExportText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
