// Preference reads (target: <= 2 µs each, views read them on every paint) and writes of a 10 KB JSON value.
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
    }
    state.counters["writes/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteJsonValue10KB)->Iterations(1'000)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
