// The todo flag as the main window asks it on every redraw (target: <= 2 µs a call), over a domain that looks
// like a used one, with a few flags stored beside it.
#include "app/growth/FeatureFlagManager.h"
#include "platform/defaults/UserDefaults.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

void BM_IsTodoEnabled(benchmark::State& state)
{
    QTemporaryDir folder;
    const auto defaults = std::make_shared<UserDefaults>(folder.filePath(QStringLiteral("flags.json")));
    for (int i = 0; i < 60; ++i)
        defaults->setInteger(QStringLiteral("preference%1").arg(i), i);
    defaults->setData(
        FeatureFlagManager::storageKey,
        QByteArray(R"({"beta_calendar":"false","intention_list":"True","new_onboarding":"true"})"));
    const FeatureFlagManager manager(FeatureFlagManager::featureFlagRepository(defaults));
    if (!manager.isTodoEnabled())
        state.SkipWithError("the stored flag does not read as on");
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.isTodoEnabled());
    state.counters["calls/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IsTodoEnabled)->Iterations(100'000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
