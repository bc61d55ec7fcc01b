// The main window's analytics page over the benchmark store (six sessions a day for a year and more): the
// kinds switched in turn (day, week, month, 28 days, 365 days, day), twenty periods stepped back with the
// Left key in each. For every switch and step: from the key until the new period's container has painted
// once, and the longest time the GUI thread spends in one event from the key until the figures have arrived
// and painted and the pager's slide has run out (target: at most 16 ms).
#include "BenchSessions.h"
#include "InProcessLaunch.h"
#include "TimingApplication.h"
#include "app/analytics/AnalyticsMenu.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "gui/analytics/AnalyticsPeriodContainer.h"
#include "gui/analytics/AnalyticsView.h"
#include "gui/shell/ViewContext.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMetaEnum>
#include <QPointer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

constexpr int daysStored = 400;
constexpr int stepsBack = 20;

// Notes the first paint of a period's container other than the one on show when it was armed. The old one is
// followed, not just its address: a step frees it, and the next container may be made at the same address.
class FirstPaint final : public QObject
{
public:
    explicit FirstPaint(QObject* old) : m_old(old) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && paintedAtNs < 0 && watched != m_old.data() &&
            qobject_cast<AnalyticsPeriodContainer*>(watched))
            paintedAtNs = timer.nsecsElapsed();
        return false;
    }
    QElapsedTimer timer;
    qint64 paintedAtNs = -1;

private:
    QPointer<QObject> m_old;
};

void press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(target, &down);
    QCoreApplication::sendEvent(target, &up);
}

void storeYear(App& app)
{
    Context& context = DataController::shared().context();
    const QDate today = app.viewContext().clock().now().toLocalTime().date();
    BaseSessionTaskCoreDataRepository repo(context, app.viewContext().clock());
    for (int day = 0; day < daysStored; ++day) {
        const QDateTime morning = today.addDays(-day).startOfDay().addSecs(8 * 3600);
        for (int i = 0; i < 6; ++i)
            (void)repo.add(bench::reportSession(QStringLiteral("s-%1-%2").arg(day).arg(i), morning, i * 2),
                           QStringLiteral("1"));
    }
    (void)context.save();
}

struct Figures
{
    double firstPaintMs = 0;
    double longestMs = 0;
    double keyEventMs = 0; // the key's own event
    int over16 = 0;
    int changes = 0;
};

void BM_KindsAndSteps(benchmark::State& state)
{
    bench::LaunchedApp launched;
    storeYear(launched.app);
    launched.wait(1s);
    AppState& appState = *launched.app.appState();
    appState.setShowiOSDownloadPopup(false);
    appState.navigateToActiveMenu(MainMenuSelector::Analytics());
    launched.wait(1s);
    AnalyticsView* view = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (!view && top->isVisible())
            view = top->findChild<AnalyticsView*>();
    if (!view) {
        state.SkipWithError("no analytics page");
        return;
    }
    QWidget& window = *view->window();
    window.activateWindow();
    launched.wait(500ms);
    AnalyticsMenu& menu = launched.app.viewContext().services().analyticsMenu;
    // From another kind, so that the first switch to the day is one.
    menu.setAnalyticsDateRange(AnalyticsDateRange::weekly());
    launched.wait(1s);

    Figures switches;
    Figures steps;
    bool failed = false;
    // With KAIRU_BENCH_EVENTS set, every change's events of 2 ms or more go to the error output.
    const bool traceEvents = qEnvironmentVariableIsSet("KAIRU_BENCH_EVENTS");
    std::vector<bench::TimingApplication::SlowEvent> slowEvents;
    QString changeName;
    // One change: `act`, then the new period's first paint and the slide and figures after it.
    const auto measure = [&](Figures& figures, const std::function<void()>& act) {
        bench::timing()->longestNs = 0;
        slowEvents.clear();
        bench::timing()->slowEvents = traceEvents ? &slowEvents : nullptr;
        FirstPaint firstPaint(view->body());
        qApp->installEventFilter(&firstPaint);
        QElapsedTimer pressed;
        pressed.start();
        firstPaint.timer.start();
        act();
        const qint64 direct = pressed.nsecsElapsed();
        while (firstPaint.paintedAtNs < 0 && pressed.elapsed() < 3000)
            launched.wait(1ms);
        launched.wait(800ms); // the slide, and the figures of the new period
        qApp->removeEventFilter(&firstPaint);
        bench::timing()->slowEvents = nullptr;
        if (traceEvents) {
            std::fprintf(stderr, "%s: key %.1f ms, first paint %.1f ms\n", qPrintable(changeName),
                         double(direct) / 1e6, double(firstPaint.paintedAtNs) / 1e6);
            for (const auto& slow : slowEvents)
                std::fprintf(stderr, "    %-28s %-24s %6.1f ms wall %6.1f ms cpu\n", slow.receiverClass,
                             QMetaEnum::fromType<QEvent::Type>().valueToKey(slow.type),
                             double(slow.wallNs) / 1e6, double(slow.cpuNs) / 1e6);
        }
        if (firstPaint.paintedAtNs < 0) {
            failed = true;
            return;
        }
        const double longest = double(std::max(direct, bench::timing()->longestNs)) / 1e6;
        figures.firstPaintMs = std::max(figures.firstPaintMs, double(firstPaint.paintedAtNs) / 1e6);
        figures.longestMs = std::max(figures.longestMs, longest);
        figures.keyEventMs = std::max(figures.keyEventMs, double(direct) / 1e6);
        figures.over16 += longest > 16 ? 1 : 0;
        ++figures.changes;
    };
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    const QList<std::function<void()>> kinds{
        [&] { press(&window, Qt::Key_1, ctrlAlt); },
        [&] { press(&window, Qt::Key_2, ctrlAlt); },
        [&] { press(&window, Qt::Key_3, ctrlAlt); },
        // The period sheet's choices: no key of their own.
        [&] { menu.setAnalyticsDateRange(AnalyticsDateRange::custom(28)); },
        [&] { menu.setAnalyticsDateRange(AnalyticsDateRange::custom(365)); },
        [&] { press(&window, Qt::Key_1, ctrlAlt); },
    };
    for (auto _ : state) {
        for (qsizetype k = 0; k < kinds.size(); ++k) {
            changeName = QStringLiteral("kind %1").arg(k + 1);
            measure(switches, kinds[k]);
            int step = 0;
            for (; step < stepsBack && !failed; ++step) {
                changeName = QStringLiteral("kind %1 step %2").arg(k + 1).arg(step + 1);
                measure(steps, [&] { press(&window, Qt::Key_Left, Qt::NoModifier); });
                if (failed)
                    break;
            }
            if (failed) {
                const QString where = QStringLiteral("a new period never painted (kind %1 of %2, step %3)")
                                          .arg(k + 1)
                                          .arg(kinds.size())
                                          .arg(step);
                state.SkipWithError(qPrintable(where));
                return;
            }
        }
    }
    for (const auto& [name, figures] : {std::pair{"switch", &switches}, std::pair{"step", &steps}}) {
        const std::string prefix(name);
        state.counters[prefix + "_first_paint_ms"] = figures->firstPaintMs;
        state.counters[prefix + "_key_event_ms"] = figures->keyEventMs;
        state.counters[prefix + "_longest_ms"] = figures->longestMs;
        state.counters[prefix + "_over_16ms"] = figures->over16;
        state.counters[prefix + "_count"] = figures->changes;
    }
}
BENCHMARK(BM_KindsAndSteps)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runInProcessBenchmarks<bench::TimingApplication>(argc, argv);
}
