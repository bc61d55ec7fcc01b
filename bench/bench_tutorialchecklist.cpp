// The getting-started checklist's steps read again after a store change, on a store of 100,000 sessions
// (target: at most 5 ms): the change (one session saved on the main context) is left out of the timing; what
// is timed is what the page reads for its three steps, the last session's query included.
#include "app/settings/AppStateFixture.h"

#include "app/growth/TutorialSchema.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"
#include "app/store/MainActorSessionTaskCoreDataRepository.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskQueryService.h"
#include "platform/objectstore/Context.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kairu;
using namespace kairu::test;

namespace {

constexpr int kStoredSessions = 100'000;
// Sessions run back to back in 1500 s steps from here: 100,000 of them cover 150,000,000 s, about
// 4.75 years, so they all end before the fixture's clock, which stands at five years.
const QDateTime kFirstDay = QDateTime(QDate(2019, 1, 1), QTime(0, 0), Qt::UTC);

struct Field
{
    QTemporaryDir dir;
    // Declared after dir because members are built in declaration order and both paths come from
    // it; context below only borrows from this store.
    DataController store{dir.filePath(u"Kairu.sqlite"_qs), dir.filePath(u"old/Kairu.sqlite"_qs)};
    Context* context = &store.context();
    AppStateFixture app{kFirstDay.addYears(5)};
    std::unique_ptr<ProjectService> projects;
    std::unique_ptr<MainActorSessionTaskCoreDataRepository> repo;
    std::unique_ptr<SessionTaskQueryService> query;

    Field()
    {
        // Blocks until the store's integrity check has finished, so that filling starts only
        // afterwards. The single save after the loop covers all the added sessions.
        store.integrityChecked().waitForFinished();
        BaseSessionTaskCoreDataRepository writer(*context, app.clock);
        for (int i = 0; i < kStoredSessions; ++i)
            (void)writer.add(session(i), u"1"_qs);
        (void)context->save();
        app.make();
        projects = generateMockProjectService(app.scheduler, Defaults::standard());
        repo = std::make_unique<MainActorSessionTaskCoreDataRepository>(*context, app.clock);
        // Built last: it takes the repository and the project service by dereferencing their
        // pointers, so both must already be set.
        query = std::make_unique<SessionTaskQueryService>(*repo, *projects, *context);
    }

    static SessionTaskStruct session(int i)
    {
        SessionTaskStruct task;
        task.id = u"s%1"_qs.arg(i);
        task.name = u"Session %1"_qs.arg(i % 97);
        task.projectId = u"P%1"_qs.arg(i % 7);
        // The LL makes the product 64-bit; a 32-bit one would overflow past i = 1,431,655.
        task.startDate = kFirstDay.addSecs(i * 1500LL);
        task.endDate = task.startDate.addSecs(1500);
        // Indexes divisible by five are rests, which gives 20,000 rests and 80,000 focus sessions
        // in the stored set.
        task.type = i % 5 == 0 ? SessionTaskType::rest : SessionTaskType::fullFocus;
        return task;
    }
};

Field& field()
{
    // Made on the first call and then kept, so the 100,000 inserts are paid once even when the
    // library runs the benchmark function repeatedly to settle its iteration count.
    static Field* f = new Field;
    return *f;
}

void BM_ChecklistAfterStoreChange(benchmark::State& state)
{
    Field& f = field();
    BaseSessionTaskCoreDataRepository writer(*f.context, f.app.clock);
    // Continues the stored numbering: the first added session is s100000, starting exactly when
    // s99999 ends, so each addition is the newest by date.
    int next = kStoredSessions;
    int ticked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        (void)writer.add(Field::session(next++), u"1"_qs);
        (void)f.context->save();
        state.ResumeTiming();
        const QList<TutorialSchema> items =
            tutorialSchemas({.account = AuthState::loggedOut,
                             .hasSession = f.query->getLastSession().has_value(),
                             .showUserCalendar = f.app.appState->showUserCalendar()});
        // An unset isActive counts as not ticked, so the reported counter is the share of
        // iterations, from 0 to 1, in which the second step was active.
        ticked += items[1].isActive.value_or(false) ? 1 : 0;
    }
    state.counters["ticked"] = double(ticked) / double(state.iterations());
}
BENCHMARK(BM_ChecklistAfterStoreChange)->Unit(benchmark::kMillisecond);

} // namespace
