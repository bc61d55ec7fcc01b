// One keystroke in the intention field over a store of 100,000 sessions: the history query of the intent
// detection and the one of the fetch that follows, for text that matches past intentions, text that matches
// none and the empty field (target: at most 8 ms each, matching text no slower than 0.47 ms). Text that
// matches none is answered by the name index; beside it the same keystroke without the index (every stored
// name read), and the same two queries as plain SQLite statements on the same file, for the ratios.
#include "app/settings/AppStateFixture.h"

#include "app/growth/types/Instrumentable.h"
#include "app/input/TaskSuggestionInput.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"
#include "app/store/MainActorSessionTaskCoreDataRepository.h"
#include "app/store/ProjectCommandService.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionNameIndex.h"
#include "app/store/SessionTaskQueryService.h"
#include "app/sync/types/EventDispatchable.h"
#include "platform/objectstore/Context.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace kairu;
using namespace kairu::test;

namespace {

constexpr int kStoredSessions = 100'000;
constexpr int kCategories = 7;
const QDateTime kFirstDay = QDateTime(QDate(2019, 1, 1), QTime(0, 0), Qt::UTC);
const QStringList kVerbs{u"Write"_qs, u"Read"_qs, u"Plan"_qs, u"Review"_qs, u"Draft"_qs, u"Study"_qs};

QString categoryId(int i)
{
    return u"P%1"_qs.arg(i);
}

struct Field
{
    QTemporaryDir dir;
    DataController store{dir.filePath(u"Kairu.sqlite"_qs), dir.filePath(u"old/Kairu.sqlite"_qs)};
    Context* context = &store.context();
    AppStateFixture app{kFirstDay.addYears(5)};
    std::unique_ptr<ProjectService> projects;
    std::unique_ptr<MainActorSessionTaskCoreDataRepository> repo;
    std::unique_ptr<SessionTaskQueryService> query;
    NullEventDispatcher dispatcher;
    ProjectCommandService commands{dispatcher};
    NullInstrumentation instr;
    std::unique_ptr<TaskSuggestionInput> input;
    std::unique_ptr<MainActorSessionTaskCoreDataRepository> unindexedRepo;
    std::unique_ptr<SessionTaskQueryService> unindexedQuery;
    std::unique_ptr<TaskSuggestionInput> unindexedInput;

    Field()
    {
        store.integrityChecked().waitForFinished();
        {
            BaseSessionTaskCoreDataRepository writer(*context, app.clock);
            for (int i = 0; i < kStoredSessions; ++i) {
                SessionTaskStruct task;
                task.id = u"s%1"_qs.arg(i);
                task.name = u"%1 chapter %2"_qs.arg(kVerbs[i % kVerbs.size()]).arg(i % 97);
                task.projectId = categoryId(i % kCategories);
                task.startDate = kFirstDay.addSecs(i * 1500LL);
                task.endDate = task.startDate.addSecs(1500);
                task.type = i % 5 == 0 ? SessionTaskType::rest : SessionTaskType::fullFocus;
                (void)writer.add(task, u"1"_qs);
            }
            (void)context->save();
        }
        app.make();
        QList<Project> categories;
        for (int i = 0; i < kCategories; ++i)
            categories.append(Project{categoryId(i), u"Category %1"_qs.arg(i), double(i),
                                      ProjectStatus::active, ColorHash::one});
        projects = generateMockProjectService(app.scheduler, Defaults::standard(), categories);
        projects->setActiveProject(categories[0]);
        auto names = std::make_shared<SessionNameIndex>(store);
        waitUntilBuilt(*names);
        repo = std::make_unique<MainActorSessionTaskCoreDataRepository>(*context, app.clock, names);
        query = std::make_unique<SessionTaskQueryService>(*repo, *projects, *context);
        input = makeInput(*query);
        unindexedRepo = std::make_unique<MainActorSessionTaskCoreDataRepository>(*context, app.clock);
        unindexedQuery = std::make_unique<SessionTaskQueryService>(*unindexedRepo, *projects, *context);
        unindexedInput = makeInput(*unindexedQuery);
    }

    std::unique_ptr<TaskSuggestionInput> makeInput(SessionTaskQueryService& history)
    {
        TaskSuggestionInput::Options options;
        options.onSuggestionClick = [](const TaskSuggestionInput::SessionSuggestion&) {};
        return std::make_unique<TaskSuggestionInput>(
            TaskSuggestionInput::Services{*projects, *app.appState, commands, instr, history, nullptr},
            std::move(options), QString(), true);
    }

    // The index is built on the store's worker and taken in on this thread's event loop.
    static void waitUntilBuilt(SessionNameIndex& names)
    {
        QEventLoop loop;
        QFutureWatcher<void> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(names.built());
        if (!names.built().isFinished())
            loop.exec();
    }
};

Field& field()
{
    static Field* f = new Field;
    return *f;
}

// The work of one edit from `before` to `text`: the detection's query, then the fetch's.
void keystroke(benchmark::State& state, const QString& before, const QString& text, bool indexed = true)
{
    Field& f = field();
    TaskSuggestionInput& input = indexed ? *f.input : *f.unindexedInput;
    for (auto _ : state) {
        input.handleTextEdit(before, text);
        input.fetchSuggestions({text, std::nullopt});
    }
    state.counters["rows"] = double(input.itemSuggestionBox().items().size());
}

void BM_KeystrokeMatching(benchmark::State& state)
{
    keystroke(state, u"Review chap"_qs, u"Review chapt"_qs);
}
BENCHMARK(BM_KeystrokeMatching)->Unit(benchmark::kMillisecond);

void BM_KeystrokeMatchingWithoutIndex(benchmark::State& state)
{
    keystroke(state, u"Review chap"_qs, u"Review chapt"_qs, false);
}
BENCHMARK(BM_KeystrokeMatchingWithoutIndex)->Unit(benchmark::kMillisecond);

void BM_KeystrokeNotMatching(benchmark::State& state)
{
    keystroke(state, u"Review chapzz"_qs, u"Review chapzzq"_qs);
}
BENCHMARK(BM_KeystrokeNotMatching)->Unit(benchmark::kMillisecond);

void BM_KeystrokeNotMatchingWithoutIndex(benchmark::State& state)
{
    keystroke(state, u"Review chapzz"_qs, u"Review chapzzq"_qs, false);
}
BENCHMARK(BM_KeystrokeNotMatchingWithoutIndex)->Unit(benchmark::kMillisecond);

void BM_KeystrokeEmptied(benchmark::State& state)
{
    keystroke(state, u"R"_qs, QString());
}
BENCHMARK(BM_KeystrokeEmptied)->Unit(benchmark::kMillisecond);

// The two queries of a keystroke as hand-written statements on the same file, with SQLite's own LIKE
// (which folds ASCII letters only) in place of the store's Unicode containment.
void plainQueries(benchmark::State& state, const char* pattern)
{
    Field& f = field();
    const QByteArray path = f.store.storePath().toUtf8();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QByteArray sql =
        "SELECT id, name, notes, startDate, endDate, type, projectId, meta FROM SessionTask WHERE ";
    sql += pattern ? "name LIKE ?1" : "name != ''";
    // The store's plan: the start-date index read newest first, the category list not used as an index.
    sql += " AND type IS NOT 'rest' AND +projectId IN ('P0', 'P1', 'P2', 'P3', 'P4', 'P5', 'P6') "
           "ORDER BY startDate DESC LIMIT 15";
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
    qint64 rows = 0;
    for (auto _ : state) {
        for (int query = 0; query < 2; ++query) {
            if (pattern)
                sqlite3_bind_text(statement, 1, pattern, -1, SQLITE_STATIC);
            while (sqlite3_step(statement) == SQLITE_ROW)
                ++rows;
            sqlite3_reset(statement);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    state.counters["rows"] = double(rows) / double(2 * state.iterations());
}

void BM_PlainMatching(benchmark::State& state)
{
    plainQueries(state, "%review chapt%");
}
BENCHMARK(BM_PlainMatching)->Unit(benchmark::kMillisecond);

void BM_PlainNotMatching(benchmark::State& state)
{
    plainQueries(state, "%review chapzzq%");
}
BENCHMARK(BM_PlainNotMatching)->Unit(benchmark::kMillisecond);

void BM_PlainEmpty(benchmark::State& state)
{
    plainQueries(state, nullptr);
}
BENCHMARK(BM_PlainEmpty)->Unit(benchmark::kMillisecond);

} // namespace
