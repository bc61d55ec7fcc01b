// The profile editor sheet over a profile whose rule tree holds 300 nodes and whose every override is set, on
// its General page, over the app launched in-process. For one keystroke in the profile's name: the GUI
// thread's own CPU time from the key until the working copy holds it, Save's state is known and the sheet has
// repainted (target: at most 16 ms).
#include "BenchRuleTree.h"
#include "InProcessLaunch.h"
#include "ThreadCpuTime.h"
#include "TimingApplication.h"
#include "app/main/types/SheetType.h"
#include "app/preferences/ProfileEditorModel.h"
#include "app/settings/appstate/AppState.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "gui/preferences/LogicalConditionView.h"
#include "gui/preferences/SettingTextField.h"
#include "gui/settings/SettingProfileDetailView.h"
#include "platform/ui/Sync.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

constexpr int keystrokes = 60;

// The benchmark tree with every override set.
Profile bigProfile()
{
    Profile profile = bench::bigRuleTreeProfile(u"P-big"_qs);
    profile.setting = userDefaultSettingOptional();
    return profile;
}

// Runs what the key left for the event loop: the sheet's syncs, layout and the repaint of what changed.
void settle()
{
    ui::flush();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void BM_ProfileNameKeystroke(benchmark::State& state)
{
    bench::LaunchedApp launched;
    AppState& appState = *launched.app.appState();
    appState.setShowiOSDownloadPopup(false);
    const Profile profile = bigProfile();
    QList<Profile> profiles = launched.app.settingModelContainer().profiles();
    profiles << profile;
    launched.app.settingModelContainer().setProfiles(profiles);
    appState.navigateToSheet(SheetType::profileDetail(std::make_shared<const Profile>(profile),
                                                      SettingProfileDetailMenu::General));
    launched.wait(1s);
    SettingProfileDetailView* sheet = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (!sheet && top->isVisible())
            sheet = top->findChild<SettingProfileDetailView*>();
    auto* general = sheet ? qobject_cast<LogicalConditionView*>(sheet->page()) : nullptr;
    if (!general || !general->nameField() || !sheet->isVisible()) {
        state.SkipWithError("no General page of the profile sheet");
        return;
    }
    sheet->window()->activateWindow();
    launched.wait(300ms);
    QLineEdit* field = general->nameField()->field()->lineEdit();
    field->setFocus();
    field->end(false);
    launched.wait(300ms);

    QList<qint64> cpuNs;
    for (auto _ : state) {
        for (int i = 0; i < keystrokes; ++i) {
            const qint64 start = bench::threadCpuNs();
            QTest::keyClick(field, Qt::Key(Qt::Key_A + i % 26));
            settle();
            cpuNs << bench::threadCpuNs() - start;
        }
    }
    if (sheet->model().workingProfile().profile().name.size() != 3 + keystrokes ||
        !sheet->model().hasChanges()) {
        state.SkipWithError("the name did not take the keys");
        return;
    }
    std::sort(cpuNs.begin(), cpuNs.end());
    state.counters["keystroke_cpu_ms"] = double(cpuNs.last()) / 1e6;
    state.counters["keystroke_median_cpu_ms"] = double(cpuNs[cpuNs.size() / 2]) / 1e6;
    state.counters["keystroke_over_16ms"] =
        double(std::count_if(cpuNs.begin(), cpuNs.end(), [](qint64 ns) { return ns > 16'000'000; }));
}
BENCHMARK(BM_ProfileNameKeystroke)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runInProcessBenchmarks<bench::TimingApplication>(argc, argv);
}
