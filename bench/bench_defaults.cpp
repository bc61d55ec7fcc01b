// Preference reads (target: <= 2 µs each, views read them on every paint); an assignment on the GUI thread in
// a domain of 2,000 keys (target: <= 50 µs; the file is written in the background); the background write of
// a burst of 100 assignments (one file write); and a 10 KB JSON value saved and flushed to the disk.
#include "platform/defaults/UserDefaults.h"
#include "platform/defaults/UserDefaultsRepository.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A domain that looks like a used one: a few dozen preferences besides the one read.
std::shared_ptr<UserDefaults> populated(const QString& name)
{
    auto defaults = std::make_shared<UserDefaults>(folder().path() + u'/' + name + u".json");
    for (int i = 0; i < 60; ++i)
        defaults->setInteger(QStringLiteral("preference%1").arg(i), i);
    defaults->setBool(QStringLiteral("showTaskOnMenuBar"), true);
    return defaults;
}

void BM_ReadBoolPreference(benchmark::State& state)
{
    const auto defaults = populated(QStringLiteral("reads"));
    const QString key = QStringLiteral("showTaskOnMenuBar");
    for (auto _ : state)
        benchmark::DoNotOptimize(defaults->boolForKey(key));
    state.counters["reads/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadBoolPreference)->Iterations(100'000)->Unit(benchmark::kMicrosecond);

struct Blob
{
    QList<QString> lines;
    static constexpr auto jsonFields() { return std::tuple{kairu::field("lines", &Blob::lines)}; }
};

std::shared_ptr<UserDefaults> withKeys(const QString& name, int count)
{
    auto defaults = std::make_shared<UserDefaults>(folder().path() + u'/' + name + u".json");
    for (int i = 0; i < count; ++i)
        defaults->setString(QStringLiteral("preference%1").arg(i),
                            QStringLiteral("value of preference %1").arg(i));
    defaults->flush();
    return defaults;
}

// What AppState's setters cost the GUI thread: the background writer folds these into a write every 20 ms.
void BM_AssignPreference2000Keys(benchmark::State& state)
{
    const auto defaults = withKeys(QStringLiteral("assign"), 2000);
    int n = 0;
    for (auto _ : state) {
        ++n;
        defaults->setInteger(QStringLiteral("preference%1").arg(n % 2000), n);
    }
    defaults->flush();
}
BENCHMARK(BM_AssignPreference2000Keys)->Iterations(20'000)->Unit(benchmark::kMicrosecond);

// 100 assignments, then the one write that takes them all to the disk (timed: the write alone).
void BM_BurstOf100Written2000Keys(benchmark::State& state)
{
    const auto defaults = withKeys(QStringLiteral("burst"), 2000);
    defaults->setWriteDelay(std::chrono::hours(1)); // nothing is written until the flush
    int renames = 0;
    defaults->setFaultHook([&](privatefile::Step step) -> std::optional<QString> {
        renames += step == privatefile::Step::rename;
        return std::nullopt;
    });
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 100; ++i)
            defaults->setInteger(QStringLiteral("preference%1").arg((n * 100 + i) % 2000), n);
        ++n;
        state.ResumeTiming();
        defaults->flush();
    }
    state.counters["file writes/burst"] = double(renames) / double(state.iterations());
}
BENCHMARK(BM_BurstOf100Written2000Keys)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WriteJsonValue10KB(benchmark::State& state)
{
    const auto defaults = populated(QStringLiteral("writes"));
    UserDefaultsRepository<Blob> repository(QStringLiteral("windowTrackers"), Blob{}, defaults);
    Blob blob;
    while (toData(blob).size() < 10 * 1024)
        blob.lines.append(QStringLiteral("a tracked window title, long enough %1").arg(blob.lines.size()));
    int n = 0;
    for (auto _ : state) {
        blob.lines.first() = QString::number(++n);
        repository.save(blob);
        defaults->flush(); // the write itself, as before the writer moved to the background
    }
    state.counters["writes/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteJsonValue10KB)->Iterations(1'000)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
