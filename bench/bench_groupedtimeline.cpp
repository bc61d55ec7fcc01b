// A year holding 100,000 sessions as the date-grouped timeline: the first paint after the list is made, and a
// scroll from the newest day to the oldest one viewport at a time, with the longest step and the most day
// sections built at once reported.
#include "app/design/types/ToastQueue.h"
#include "app/settings/AppStateFixture.h"
#include "app/store/ProjectService.h"
#include "gui/timeline/GroupedByDateTimelineView.h"
#include "gui/timeline/LLazyVStack.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/Fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace kairu;

namespace {

struct Year
{
    Year()
    {
        projects = generateMockProjectService(
            scheduler, defaults,
            {Project::makeDefault(), Project{QStringLiteral("P1"), QStringLiteral("Writing"), std::nullopt,
                                             ProjectStatus::active, ColorHash::four}});
        // In UTC, as the store hands them out.
        const QDateTime base(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
        for (int i = 0; i < 100'000; ++i) {
            const QDateTime start = base.addSecs(qint64(i) * 315);
            sessions.append(SessionTaskStruct{QString::number(i),
                                              QStringLiteral("Session"),
                                              QString(),
                                              start,
                                              start.addSecs(300),
                                              SessionTaskType::fullFocus,
                                              QStringLiteral("P1"),
                                              {}});
        }
        appState = &app.make();
    }
    std::unique_ptr<GroupedByDateTimelineView> make()
    {
        return std::make_unique<GroupedByDateTimelineView>(
            sessions, QDateTime(QDate(2024, 1, 1), QTime(0, 0)), QDateTime(QDate(2024, 12, 31), QTime(0, 0)),
            true, true, *appState, TimelineRowServices{*projects, toasts, [](const QString&) {}},
            QDateTime(QDate(2025, 1, 2), QTime(12, 0)));
    }

    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json")));
    ManualClock clock;
    ManualScheduler scheduler{clock};
    std::unique_ptr<ProjectService> projects;
    ToastQueue toasts{scheduler};
    test::AppStateFixture app;
    AppState* appState = nullptr;
    QList<SessionTaskStruct> sessions;
};

// The list made (sorting and grouping included), shown and painted once.
void BM_GroupedYearFirstPaint(benchmark::State& state)
{
    Year year;
    QImage image(800, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto view = year.make();
        view->resize(800, 700);
        view->show();
        QPainter painter(&image);
        view->render(&painter);
        painter.end();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        view.reset();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_GroupedYearFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Newest to oldest one viewport at a time: the longest step, and the most sections that existed at once.
void BM_GroupedYearScroll(benchmark::State& state)
{
    Year year;
    for (auto _ : state) {
        auto view = year.make();
        view->resize(800, 700);
        view->show();
        QCoreApplication::processEvents();
        QScrollBar* bar = view->scrollArea()->verticalScrollBar();
        qint64 longest = 0;
        qsizetype most = 0;
        int steps = 0;
        while (bar->value() < bar->maximum() && steps < 100'000) {
            QElapsedTimer timer;
            timer.start();
            bar->setValue(bar->value() + bar->pageStep());
            QCoreApplication::processEvents();
            longest = std::max(longest, timer.nsecsElapsed());
            most = std::max(most, view->stack()->builtKeys().size());
            ++steps;
        }
        state.SetIterationTime(double(longest) / 1e9);
        state.counters["steps"] = steps;
        state.counters["mostSections"] = double(most);
        view.reset();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_GroupedYearScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::Fonts::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
