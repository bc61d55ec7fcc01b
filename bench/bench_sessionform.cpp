// The session form over a store of 100,000 sessions: the overlap query and the closest-session query that
// every redraw of the form runs (target: at most 2 ms each), and the form's whole recomputation after one
// keystroke in the intention field: the warning line with its query, the title, the buttons' state and the
// leave guard's comparison (target: at most 16 ms).
#include "app/engine/FakeSessionMachine.h"
#include "app/settings/AppStateFixture.h"

#include "app/design/types/ToastManagable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/AddSessionFormModel.h"
#include "app/settings/Defaults.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"
#include "app/store/MainActorSessionTaskCoreDataRepository.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskCommandService.h"
#include "app/store/SessionTaskQueryService.h"
#include "app/sync/types/EventDispatchable.h"
#include "app/sync/types/IdGeneretable.h"
#include "platform/objectstore/Context.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace kairu::test;

namespace {

constexpr int kStoredSessions = 100'000;
const QDateTime kFirstDay = QDateTime(QDate(2019, 1, 1), QTime(0, 0), Qt::UTC);
// Sessions of 25 minutes every half hour: the store reaches some 5.7 years on, where the clock stands.
constexpr qint64 kSpacingSecs = 1800;

// Members are built from those above them and destroyed in reverse, so the model goes before the
// services, the machine and the store it works on; keep the order when adding one. The constructor
// fills the store first and makes the services afterwards.
struct Form
{
    QTemporaryDir dir;
    DataController store{dir.filePath(u"Kairu.sqlite"_qs), dir.filePath(u"old/Kairu.sqlite"_qs)};
    Context* context = &store.context();
    // 100,000 * 1800 s puts the clock 300 s past the end of the last stored session, so every
    // session lies in the past.
    AppStateFixture app{kFirstDay.addSecs(kStoredSessions * kSpacingSecs)};
    std::unique_ptr<ProjectService> projects;
    std::unique_ptr<MainActorSessionTaskCoreDataRepository> repo;
    std::unique_ptr<SessionTaskQueryService> query;
    NullEventDispatcher dispatcher;
    SequentialIdGenerator ids;
    SessionTaskCommandService commands{dispatcher, ids};
    NullInstrumentation instr;
    NullToastManager toasts;
    std::unique_ptr<FakeSessionMachine> machine;
    std::unique_ptr<AddSessionFormModel> model;

    Form()
    {
        // Waits for the integrity check to end, so it does not run alongside the filling.
        store.integrityChecked().waitForFinished();
        {
            BaseSessionTaskCoreDataRepository writer(*context, app.clock);
            for (int i = 0; i < kStoredSessions; ++i) {
                SessionTaskStruct task;
                task.id = u"s%1"_qs.arg(i);
                task.name = u"Write chapter %1"_qs.arg(i % 97);
                task.projectId = u"P%1"_qs.arg(i % 7);
                task.startDate = kFirstDay.addSecs(i * kSpacingSecs);
                task.endDate = task.startDate.addSecs(1500);
                // Every fifth session is a rest, 20,000 of the 100,000.
                task.type = i % 5 == 0 ? SessionTaskType::rest : SessionTaskType::fullFocus;
                (void)writer.add(task, u"1"_qs);
            }
            (void)context->save();
        }
        // Has to come before the model, which is given *app.appState.
        app.make();
        projects = generateMockProjectService(app.scheduler, Defaults::standard());
        repo = std::make_unique<MainActorSessionTaskCoreDataRepository>(*context, app.clock);
        query = std::make_unique<SessionTaskQueryService>(*repo, *projects, *context);
        machine = std::make_unique<FakeSessionMachine>(app.clock, app.scheduler);
        model = std::make_unique<AddSessionFormModel>(
            AddSessionFormModel::Services{*query, commands, ids, *projects, *app.appState, *machine,
                                          app.clock, app.scheduler, instr, toasts},
            QString(), AddSessionFormType::add, std::nullopt, std::nullopt, projects->activeProject());
        model->handleOnAppear();
    }

    // Moves the form to 25 minutes in the middle of the stored years, overlapping one session.
    void placeInTheMiddle(int step)
    {
        // Step 0 puts the form from 600 s to 2,100 s after the start of session 50,000. That
        // session ends at 1,500 s and the next starts at 1,800 s, so the span reaches into both.
        // The steps wrap after 1,000, which stays far from either end of the stored sessions.
        const QDateTime start = kFirstDay.addSecs((kStoredSessions / 2 + step % 1000) * kSpacingSecs + 600);
        model->model().setStartDate(start);
        model->model().setEndDate(start.addSecs(1500));
    }
};

// Made on the first call and shared by the three benchmarks, so the store is filled once. It is
// not deleted, so no teardown runs at exit, and each benchmark has to set the dates it needs.
Form& form()
{
    static Form* f = new Form;
    return *f;
}

void BM_OverlapQuery(benchmark::State& state)
{
    // Fetched before the loop, so filling the store is not timed.
    Form& f = form();
    int step = 0;
    qsizetype found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Moves to other sessions each time, so successive queries do not ask for the same dates;
        // the pause keeps the setters out of the figure.
        f.placeInTheMiddle(step++);
        state.ResumeTiming();
        const QList<SessionTaskViewStruct> overlapping = f.model->sessionsBetweenDates();
        found += overlapping.size();
        benchmark::DoNotOptimize(overlapping);
    }
    // Average rows per query, which shows whether the timed queries find anything.
    state.counters["overlapping"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_OverlapQuery)->Unit(benchmark::kMicrosecond);

void BM_ClosestSessionQuery(benchmark::State& state)
{
    Form& f = form();
    int step = 0;
    qsizetype found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.placeInTheMiddle(step++);
        state.ResumeTiming();
        const std::optional<SessionTaskViewStruct> closest = f.model->getClosestSession();
        found += closest ? 1 : 0;
        benchmark::DoNotOptimize(closest);
    }
    // 1 means that a closest session was found in every iteration, 0 that none was.
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_ClosestSessionQuery)->Unit(benchmark::kMicrosecond);

// What the form recomputes when a typed character changes its intention.
void BM_RedrawAfterKeystroke(benchmark::State& state)
{
    Form& f = form();
    f.placeInTheMiddle(0);
    int step = 0;
    for (auto _ : state) {
        // Alternates two texts, so each pass assigns a name different from the one before: "Write
        // chapter 1" on the first pass, "Write chapter" on the second.
        f.model->name = step++ % 2 ? u"Write chapter"_qs : u"Write chapter 1"_qs;
        const SessionFormFooter footer = f.model->footer();
        const QString title = f.model->title();
        const QString button = f.model->primaryButtonText();
        const bool disabled = f.model->hasPauseOutsideBound();
        const bool unsaved = f.model->hasUnsavedChanges();
        benchmark::DoNotOptimize(footer);
        benchmark::DoNotOptimize(title);
        benchmark::DoNotOptimize(button);
        benchmark::DoNotOptimize(disabled);
        benchmark::DoNotOptimize(unsaved);
    }
}
BENCHMARK(BM_RedrawAfterKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace
