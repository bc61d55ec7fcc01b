// The window tracker's work: one evaluation over 200 rules, none of which matches, so every keyword is looked
// for in the title and the application's name (target: at most 50 µs); and reading 500 installed
// applications' desktop entries, as the catalog does on its worker (target: at most 100 ms).
#include "app/engine/FakeSessionMachine.h"
#include "app/guards/FakeDesktopWorkspace.h"
#include "app/guards/WindowTracker.h"
#include "app/settings/AppStateFixture.h"
#include "platform/desktopapps/DesktopApplications.h"
#include "platform/desktopapps/DesktopEntryParser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace kairu::test;

namespace {

void BM_Evaluation200Rules(benchmark::State& state)
{
    AppStateFixture fixture;
    // Runs before make(), so the app state is built on cleared defaults and rules stored earlier
    // cannot join the 200 set below.
    AppStateFixture::clearDefaults();
    fixture.make();
    QList<WindowTrackerCombination> rules;
    // The keywords run from "Keyword number 0" to "Keyword number 199"; neither the title nor the
    // application's name below contains one.
    for (int i = 0; i < 200; ++i)
        rules.append({QStringLiteral("id%1").arg(i), QStringLiteral("Keyword number %1").arg(i),
                      {QStringLiteral("Intention"), QStringLiteral("P")}});
    fixture.appState->setWindowTrackers(rules);
    FakeSessionMachine machine(fixture.clock, fixture.scheduler);
    RecordingAppNotification notification;
    FakeDesktopWorkspace workspace;
    WindowTracker tracker(machine, *fixture.appState, notification, workspace, fixture.scheduler);
    const RunningApplication app{QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"), 42};
    // Filed under 42, the same number the application carries, so that the workspace's title
    // belongs to the application handed to the tracker.
    workspace.titles.insert(42, QStringLiteral("Pull request 1234: fix the window list — Mozilla Firefox"));
    for (auto _ : state)
        tracker.handleWindowTracking(app);
    // Looked at once, after the timed loop; any recorded call, of whatever kind, rejects the run.
    if (!notification.calls.isEmpty())
        state.SkipWithError("a rule matched");
}
BENCHMARK(BM_Evaluation200Rules)->Unit(benchmark::kMicrosecond);

void BM_Catalog500Entries(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString apps = dir.filePath(QStringLiteral("applications"));
    QDir().mkpath(apps + QStringLiteral("/vendor"));
    for (int i = 0; i < 500; ++i) {
        // Every fifth entry goes one folder down: App0 and App5 into vendor, App1 to App4 beside
        // it. That makes 100 of the 500, which the scan finds only by descending from the one root
        // it is given.
        QFile file(apps + (i % 5 == 0 ? QStringLiteral("/vendor") : QString()) +
                   QStringLiteral("/org.example.App%1.desktop").arg(i));
        if (!file.open(QIODevice::WriteOnly))
            return state.SkipWithError("cannot write");
        QByteArray text = "[Desktop Entry]\nType=Application\nName=App " + QByteArray::number(i) +
                          "\nExec=/usr/bin/app" + QByteArray::number(i) + " %U\nIcon=app\nStartupWMClass=App" +
                          QByteArray::number(i) + "\nCategories=Utility;\nComment=An application\n";
        for (const char* locale : {"de", "fr", "es", "it", "ja", "pt_BR", "ru", "zh_CN"})
            text += "Name[" + QByteArray(locale) + "]=App " + QByteArray::number(i) + "\nComment[" + locale +
                    "]=An application\n";
        // A second group with a Name of its own, which must not replace the application's name
        // from the first group.
        text += "\n[Desktop Action new]\nName=New\nExec=app --new\n";
        // The file is flushed and closed when it leaves scope at the end of each pass, so all
        // entries are written before the first scan.
        file.write(text);
    }
    const QStringList locales = DesktopEntryParser::localeKeys(QStringLiteral("de_DE.UTF-8"));
    for (auto _ : state) {
        const auto read = DesktopApplications::scan({apps}, locales);
        // 500 is the 400 entries at the top plus the 100 in vendor; a scan that misses some would
        // look faster than it is.
        if (read.size() != 500)
            return state.SkipWithError("not every entry read");
    }
}
BENCHMARK(BM_Catalog500Entries)->Unit(benchmark::kMillisecond);

} // namespace
