// One link of the app's scheme from its text to the timer command it runs (or its refusal), callback
// included, for each of the scheme's edge cases (target: median over them at most 50 µs). The handler runs
// over the tests' recording services, so only the URL scheme's own work is measured.
#include "app/automation/URLSchemeFixture.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace kairu::test;

namespace {

const QStringList edgeCases{
    u"kairu:///pause?x-success=shortcuts%3A%2F%2F"_qs,
    u"kairu:///pause?x-success=https%3A%2F%2Fok.example&x-error=https%3A%2F%2Ferr.example"_qs,
    u"kairu:///start"_qs,
    u"kairu:///start?intent=Write%20report&categoryId=X&categoryName=Y&duration=25&notes=a%0Ab"_qs,
    u"kairu:///start?duration=25.5&x-error=https%3A%2F%2Ferr.example"_qs,
    u"kairu:///login?password=1234"_qs,
    u"kairu://slack/auth?code=abc"_qs,
    u"kairu:///settings/slack-blocker"_qs,
    u"kairu:///Settings/SlackBlocker"_qs,
    u"kairu:///"_qs,
    u"kairu://"_qs,
    u"kairu:///user-settings"_qs,
    u"kairu:///analytics/custom/7"_qs,
    u"kairu:///start?intent=a&intent"_qs,
};

void BM_urlToCommand(benchmark::State& state)
{
    // The one line each link writes would be the console's cost, not the scheme's.
    QLoggingCategory::setFilterRules(QStringLiteral("kairu.urlscheme.info=false"));
    URLSchemeFixture f;
    OpenedLinks links;
    const QUrl url(edgeCases.at(state.range(0)));
    state.SetLabel(url.toString().left(48).toStdString());
    for (auto _ : state) {
        f.store.setState(SessionState::session);
        auto outcome = f.handlers.resolveAndHandleCallback(url);
        while (!outcome.isFinished())
            QCoreApplication::processEvents();
        benchmark::DoNotOptimize(outcome.result());
        f.timer.commands.clear();
        f.instr.events.clear();
        f.navigation.destinations.clear();
        f.navigation.alerts.clear();
        f.toasts.clear();
        links.opened.clear();
    }
}
BENCHMARK(BM_urlToCommand)->DenseRange(0, int(edgeCases.size()) - 1)->Unit(benchmark::kMicrosecond);

} // namespace
