// The General page (scrolling, as the profile editor shows it) and the node editor over a profile whose rule
// tree holds 300 nodes, shown offscreen. For adding a rule from the group editor and for one keystroke in a
// rule's query: the GUI thread's own CPU time from the action until the page has shown the change and painted
// (target: at most 16 ms each).
#include "BenchRuleTree.h"
#include "ThreadCpuTime.h"
#include "app/design/AppTheme.h"
#include "app/engine/FakeSessionMachine.h"
#include "app/model/project/Project.h"
#include "app/preferences/ConditionEditorModel.h"
#include "app/preferences/WorkingProfile.h"
#include "app/settings/AppStateFixture.h"
#include "app/store/ProjectService.h"
#include "gui/preferences/ConditionNodeEditor.h"
#include "gui/preferences/LogicalConditionView.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingTextField.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/AnimationSettings.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Sync.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

Profile bigProfile()
{
    return bench::bigRuleTreeProfile(u"P"_qs);
}

struct Page
{
    Page()
    {
        test::AppStateFixture::clearDefaults();
        appState = &state.make();
        projects = generateMockProjectService(scheduler, defaults);
        theme = std::make_unique<AppTheme>(machine, *projects, defaults);
        model = std::make_unique<ConditionEditorModel>(working, *appState, *projects);
        auto* row = new QHBoxLayout(&window);
        page = new LogicalConditionView(animator, *model);
        editor = new ConditionNodeEditor(animator, *theme, *model);
        // As the profile editor shows it: the tree's page scrolls, so a change repaints what the viewport
        // shows, not the whole 300-row page.
        auto* scrolling = new QScrollArea;
        scrolling->setWidgetResizable(true);
        scrolling->setWidget(page);
        row->addWidget(scrolling);
        row->addWidget(editor);
        window.resize(1000, 800);
        window.show();
        settle();
    }

    // Runs what the change left for the event loop: the page's sync, layout and the repaint of what changed.
    void settle()
    {
        ui::flush();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json")));
    ManualClock clock;
    ManualScheduler scheduler{clock};
    test::FakeSessionMachine machine{clock, scheduler};
    ui::FixedAnimationSettings settings{true};
    ui::Animator animator{clock, scheduler, settings};
    test::AppStateFixture state;
    AppState* appState = nullptr;
    std::unique_ptr<ProjectService> projects;
    std::unique_ptr<AppTheme> theme;
    WorkingProfile working{bigProfile()};
    std::unique_ptr<ConditionEditorModel> model;
    QWidget window;
    LogicalConditionView* page = nullptr;
    ConditionNodeEditor* editor = nullptr;
};

Condition nodeOf(const Page& page, const QString& id)
{
    return *findById(id, page.working.profile().profileLogicalCondition());
}

void report(benchmark::State& state, const char* name, QList<qint64> cpuNs)
{
    std::sort(cpuNs.begin(), cpuNs.end());
    state.counters[std::string(name) + "_cpu_ms"] = cpuNs.isEmpty() ? 0 : double(cpuNs.last()) / 1e6;
    state.counters[std::string(name) + "_median_cpu_ms"] =
        cpuNs.isEmpty() ? 0 : double(cpuNs[cpuNs.size() / 2]) / 1e6;
    state.counters[std::string(name) + "_over_16ms"] =
        double(std::count_if(cpuNs.begin(), cpuNs.end(), [](qint64 ns) { return ns > 16'000'000; }));
}

void BM_AddRule(benchmark::State& state)
{
    Page page;
    QList<qint64> cpuNs;
    int group = 0;
    for (auto _ : state) {
        page.model->open(nodeOf(page, u"g%1"_qs.arg(group++ % 30)));
        page.settle();
        auto* add = page.editor->findChild<SettingButton*>(u"addRule"_qs);
        const qint64 start = bench::threadCpuNs();
        add->handleOnPress();
        page.settle();
        cpuNs << bench::threadCpuNs() - start;
    }
    report(state, "add_rule", cpuNs);
}
BENCHMARK(BM_AddRule)->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_QueryKeystroke(benchmark::State& state)
{
    Page page;
    page.model->open(nodeOf(page, u"r29-8"_qs));
    page.settle();
    QLineEdit* edit = page.editor->findChild<SettingTextField*>(u"query"_qs)->field()->lineEdit();
    edit->setFocus();
    edit->end(false);
    QList<qint64> cpuNs;
    for (auto _ : state) {
        const qint64 start = bench::threadCpuNs();
        QTest::keyClick(edit, Qt::Key_A);
        page.settle();
        cpuNs << bench::threadCpuNs() - start;
    }
    report(state, "keystroke", cpuNs);
}
BENCHMARK(BM_QueryKeystroke)->Iterations(60)->Unit(benchmark::kMillisecond);

} // namespace
