// The onboarding survey's slide changes on a fresh install: a press of "Next" or of back, and the longest
// time the GUI thread spends in one event from the click until the new slide has painted and its transition
// has run out (target: at most 16 ms). The welcome is read before its press, and the longest event while it
// simply shows is reported too: the survey prepares its next slide then, in turns that must stay as short.
// The forward and back changes repeat: each is reported by its median and its longest over the iterations.
#include "InProcessLaunch.h"
#include "TimingApplication.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/settings/DefaultsRepositories.h"
#include "gui/design/AnalyticsIconButton.h"
#include "gui/growth/SurveyView.h"
#include "gui/kairu/App.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <string>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

// Nobody presses "Start" within half a second of the welcome showing.
constexpr auto welcomeReading = 500ms;

struct SurveyLaunch : bench::LaunchedApp
{
    SurveyView* survey() const
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = window->findChild<SurveyView*>(); found && found->isVisible())
                return found;
        return nullptr;
    }

    // The longest event from a click on `widget` until the slide has settled (the change takes 0.35 s).
    double stallMs(QWidget* widget)
    {
        bench::timing()->longestNs = 0;
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        const qint64 direct = timer.nsecsElapsed();
        wait(900ms);
        return double(std::max(direct, bench::timing()->longestNs)) / 1e6;
    }
};

void report(benchmark::State& state, const std::string& name, QList<double> stalls)
{
    if (stalls.isEmpty())
        return;
    std::sort(stalls.begin(), stalls.end());
    state.counters[name + "_median_ms"] = stalls[stalls.size() / 2];
    state.counters[name + "_max_ms"] = stalls.last();
}

QWidget* named(SurveyView& survey, const char* name)
{
    QWidget* slide = survey.slideWidget();
    return slide ? slide->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
}

void BM_SurveySlideChange(benchmark::State& state)
{
    // A fresh install: the launch shows the survey.
    DefaultsRepositories::onboardingRepository()->save(false);
    SurveyLaunch launched;
    SurveyView* survey = launched.survey();
    if (!survey || launched.app.sessionMachine().state() != SessionState::onboarding) {
        state.SkipWithError("the survey did not show");
        return;
    }
    QWidget* journey = named(*survey, "startJourney");
    if (!journey) {
        state.SkipWithError("no welcome slide");
        return;
    }
    bench::timing()->longestNs = 0;
    launched.wait(welcomeReading);
    const double welcomeIdle = double(bench::timing()->longestNs) / 1e6;
    const double first = launched.stallMs(journey);
    double longest = first;
    QList<double> forwards;
    QList<double> backs;
    for (auto _ : state) {
        QWidget* next = named(*survey, "next");
        if (!next || survey->model().currentSlide() != SurveyModel::Slide::questionPrompt) {
            state.SkipWithError("not on the prompt");
            return;
        }
        const double forward = launched.stallMs(next);
        const double back = launched.stallMs(survey->backButton());
        longest = std::max({longest, forward, back});
        forwards.append(forward);
        backs.append(back);
    }
    state.counters["welcome_idle_ms"] = welcomeIdle;
    state.counters["welcome_prompt_ms"] = first;
    report(state, "prompt_question", forwards);
    report(state, "question_prompt_back", backs);
    state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_SurveySlideChange)->Iterations(5)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runInProcessBenchmarks<bench::TimingApplication>(argc, argv);
}
