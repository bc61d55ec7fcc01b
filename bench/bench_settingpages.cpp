// The settings screen switching between two of its placed pages, the background sounds and the account, by a
// click on the sidebar's row, over the app launched in-process. For every switch: the GUI thread's own CPU
// time from the click until the new page has painted once (target: at most 16 ms), and the wall time.
#include "InProcessLaunch.h"
#include "ThreadCpuTime.h"
#include "TimingApplication.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/settings/appstate/AppState.h"
#include "gui/preferences/SettingMenuItem.h"
#include "gui/preferences/SettingMenuList.h"
#include "gui/settings/SettingDetailPane.h"
#include "gui/settings/SettingSidebar.h"
#include "gui/settings/SettingView.h"

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

constexpr int switches = 40;

// Notes the first paint inside the detail pane once it holds a page other than `old`.
class FirstPaint final : public QObject
{
public:
    FirstPaint(const SettingDetailPane& pane, const QWidget* old) : m_pane(pane), m_old(old) {}
    // Installed on the application, it sees events before their receivers do, so the times are
    // taken as the paint arrives. It returns false throughout, so painting goes on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || paintedCpuNs >= 0)
            return false;
        const QWidget* page = m_pane.page();
        auto* widget = qobject_cast<QWidget*>(watched);
        // Paints of the sidebar or the old page do not count; a child of the new page does.
        if (page && page != m_old && widget && (widget == page || page->isAncestorOf(widget))) {
            paintedCpuNs = bench::threadCpuNs();
            paintedWallNs = wall.nsecsElapsed();
        }
        return false;
    }
    QElapsedTimer wall;
    // A value of the thread's CPU counter, from which the caller subtracts its own reading, while
    // paintedWallNs already counts from the start of wall. -1 means no paint seen yet.
    qint64 paintedCpuNs = -1;
    qint64 paintedWallNs = -1;

private:
    const SettingDetailPane& m_pane;
    const QWidget* m_old;
};

// Relies on items() and rows() of a section having the same order. Gives nullptr when no section
// lists the page.
SettingMenuItem* rowFor(SettingSidebar& sidebar, PreferenceMenu page)
{
    for (SettingMenuList* section : sidebar.sections())
        for (qsizetype i = 0; i < section->items().size(); ++i)
            if (section->items().at(i).variant == page)
                return section->rows().at(i);
    return nullptr;
}

// Sorts its own copy. For 40 values it takes index 20, the upper of the two middle ones, and turns
// nanoseconds into milliseconds.
double median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : double(values[values.size() / 2]) / 1e6;
}

double longest(const QList<qint64>& values)
{
    return values.isEmpty() ? 0 : double(*std::max_element(values.begin(), values.end())) / 1e6;
}

void BM_SettingPageSwitch(benchmark::State& state)
{
    bench::LaunchedApp launched;
    AppState& appState = *launched.app.appState();
    appState.setShowiOSDownloadPopup(false);
    // Starts on the account page, so the first target, the background sounds, is a real change of
    // page.
    appState.navigateToActiveMenu(MainMenuSelector::Settings(PreferenceMenu::Account));
    launched.wait(1s);
    SettingView* view = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (!view && top->isVisible())
            view = top->findChild<SettingView*>();
    if (!view) {
        state.SkipWithError("no settings screen");
        return;
    }
    QWidget& window = *view->window();
    window.activateWindow();
    launched.wait(500ms);
    SettingSidebar& sidebar = *view->sidebar();
    SettingDetailPane& pane = *view->detailPane();

    QList<qint64> cpuNs;
    QList<qint64> wallNs;
    int over16 = 0;
    for (auto _ : state) {
        for (int i = 0; i < switches; ++i) {
            const PreferenceMenu target = i % 2 == 0 ? PreferenceMenu::BackgroundSound : PreferenceMenu::Account;
            SettingMenuItem* row = rowFor(sidebar, target);
            if (!row) {
                state.SkipWithError("no sidebar row");
                return;
            }
            // The click goes to the row's centre in window coordinates, so the row has to be
            // scrolled into view, and the wait lets that settle before the timing.
            sidebar.ensureWidgetVisible(row);
            launched.wait(300ms);
            FirstPaint firstPaint(pane, pane.page());
            qApp->installEventFilter(&firstPaint);
            firstPaint.wall.start();
            const qint64 cpu = bench::threadCpuNs();
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                              row->mapTo(&window, row->rect().center()));
            // Each wait lets the application handle events, and after 3 s the switch counts as
            // failed.
            while (firstPaint.paintedCpuNs < 0 && firstPaint.wall.elapsed() < 3000)
                launched.wait(1ms);
            qApp->removeEventFilter(&firstPaint);
            // Fails as well when something painted but the pane shows a page other than the one
            // clicked.
            if (firstPaint.paintedCpuNs < 0 || pane.shownPage() != target) {
                state.SkipWithError("the page never painted");
                return;
            }
            cpuNs << firstPaint.paintedCpuNs - cpu;
            wallNs << firstPaint.paintedWallNs;
            // 16'000'000 ns is 16 ms; exactly that much does not count as over.
            over16 += firstPaint.paintedCpuNs - cpu > 16'000'000 ? 1 : 0;
        }
    }
    state.counters["switch_cpu_ms"] = longest(cpuNs);
    state.counters["switch_median_cpu_ms"] = median(cpuNs);
    state.counters["switch_wall_ms"] = longest(wallNs);
    state.counters["switch_over_16ms"] = over16;
    state.counters["switch_count"] = double(cpuNs.size());
}
// One iteration already makes 40 switches. Its own time also holds the waits, so the counters are
// the figures to read.
BENCHMARK(BM_SettingPageSwitch)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runInProcessBenchmarks<bench::TimingApplication>(argc, argv);
}
