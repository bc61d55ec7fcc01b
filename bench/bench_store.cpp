// Session store figures on a store of 100,000 sessions over five years: a day's range query, a year's focus
// total, the latest 50, the quick check and the opening it must not slow down, and 10,000 inserts in one
// save against a plain SQLite loop of the same rows.
#include "BenchSessions.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/SessionPauseTotalFill.h"
#include "app/store/SessionTask.h"
#include "app/store/StoreSchema.h"
#include "app/todo/RecentNotesViewModel.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/ObjectStore.h"
#include "platform/objectstore/StoreWorker.h"
#include "platform/objectstore/StoredValue.h"
#include "platform/time/Clock.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace kairu;

namespace {

const QDateTime kFirstDay = QDateTime(QDate(2019, 1, 1), QTime(0, 0), Qt::UTC);
constexpr int kStoredSessions = 100'000;
constexpr qint64 kSpacingSecs = 5 * 365 * 86'400LL / kStoredSessions;

QList<SessionTaskStruct> makeSessions(int count, const QString& prefix)
{
    QList<SessionTaskStruct> sessions;
    sessions.reserve(count);
    for (int i = 0; i < count; ++i) {
        SessionTaskStruct task;
        task.id = prefix + QString::number(i);
        task.name = QStringLiteral("Session %1").arg(i % 97);
        task.projectId = QStringLiteral("P%1").arg(i % 7);
        task.startDate = kFirstDay.addSecs(i * kSpacingSecs);
        task.endDate = task.startDate.addSecs(1500);
        task.type = i % 5 == 0 ? SessionTaskType::rest : SessionTaskType::fullFocus;
        if (i % 3 == 0)
            task.meta = {SessionMeta{SessionMetaType::PAUSE, task.startDate.addSecs(300),
                                     task.startDate.addSecs(360)}};
        sessions.append(task);
    }
    return sessions;
}

struct Store
{
    QTemporaryDir dir;
    std::shared_ptr<ObjectStore> store;
    std::unique_ptr<Context> context;
    ManualClock clock{kFirstDay.addYears(5)};

    explicit Store(const QString& name)
    {
        store = *ObjectStore::open(dir.filePath(name), kairuStoreSchema());
        context = std::make_unique<Context>(store);
    }
};

Store& filledStore()
{
    static Store* store = [] {
        auto* s = new Store(QStringLiteral("Kairu.sqlite"));
        BaseSessionTaskCoreDataRepository repo(*s->context, s->clock);
        for (const SessionTaskStruct& task : makeSessions(kStoredSessions, QStringLiteral("s")))
            (void)repo.add(task, QStringLiteral("1"));
        (void)s->context->save();
        return s;
    }();
    return *store;
}

void BM_DayQuery(benchmark::State& state)
{
    Store& s = filledStore();
    BaseSessionTaskCoreDataRepository repo(*s.context, s.clock);
    int day = 0;
    qsizetype found = 0;
    for (auto _ : state) {
        const QDateTime start = kFirstDay.addDays(100 + (day++ % 1500));
        const auto sessions = repo.getSessionTaskIntersectingRange(start, start.addDays(1));
        found += sessions.size();
        benchmark::DoNotOptimize(sessions);
    }
    state.counters["sessions/day"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_DayQuery)->Unit(benchmark::kMicrosecond);

void BM_YearFocusTotal(benchmark::State& state)
{
    Store& s = filledStore();
    BaseSessionTaskCoreDataRepository repo(*s.context, s.clock);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            repo.getTotalFocusSecondTimeBetween(kFirstDay.addYears(2), kFirstDay.addYears(3)));
}
BENCHMARK(BM_YearFocusTotal)->Unit(benchmark::kMillisecond);

// The same year read whole and cut into day pieces, pause lists decoded: what the total cost before the
// store kept pause seconds, and what it costs while the start-up fill has not reached the rows.
void BM_YearFocusTotalDecoded(benchmark::State& state)
{
    Store& s = filledStore();
    BaseSessionTaskCoreDataRepository repo(*s.context, s.clock);
    const QDateTime from = kFirstDay.addYears(2);
    const QDateTime to = kFirstDay.addYears(3);
    for (auto _ : state)
        benchmark::DoNotOptimize(BaseSessionTaskCoreDataRepository::totalFocusSecond(
            repo.getSessionTaskIntersectingRange(from, to), from, to));
}
BENCHMARK(BM_YearFocusTotalDecoded)->Unit(benchmark::kMillisecond);

void BM_GetAllLimit50(benchmark::State& state)
{
    Store& s = filledStore();
    BaseSessionTaskCoreDataRepository repo(*s.context, s.clock);
    for (auto _ : state)
        benchmark::DoNotOptimize(repo.getAll(50));
}
BENCHMARK(BM_GetAllLimit50)->Unit(benchmark::kMicrosecond);

// The quick check that runs on the worker after opening, over the whole 100,000-session store.
void BM_QuickCheck100k(benchmark::State& state)
{
    Store& s = filledStore();
    for (auto _ : state) {
        QString result;
        (void)s.context->select(QStringLiteral("PRAGMA quick_check"), {},
                                [&](const QSqlQuery& row) { result = row.value(0).toString(); });
        if (result != u"ok")
            state.SkipWithError("the store is not sound");
    }
}
BENCHMARK(BM_QuickCheck100k)->Unit(benchmark::kMillisecond);

// What the first window waits for: opening the 100,000-session store after a clean shutdown (the check
// then runs on the worker, not here).
void BM_OpenStore100k(benchmark::State& state)
{
    Store& s = filledStore();
    const QString path = s.store->path();
    for (auto _ : state) {
        auto opened = ObjectStore::open(path, kairuStoreSchema());
        if (!opened || (*opened)->integrity().state != StoreIntegrity::State::unchecked)
            state.SkipWithError("opening checked the store");
    }
}
BENCHMARK(BM_OpenStore100k)->Unit(benchmark::kMillisecond);

// The start-up fill of the stored pause seconds over 100,000 rows of an older store, on the worker, while
// this thread (standing for the GUI thread) keeps saving small edits; "longest GUI write" is the longest
// such save took meanwhile, against the longest of 50 saves before the fill starts.
void BM_PauseTotalFill100k(benchmark::State& state)
{
    static Store* s = [] {
        auto* store = new Store(QStringLiteral("fill.sqlite"));
        BaseSessionTaskCoreDataRepository repo(*store->context, store->clock);
        for (const SessionTaskStruct& task : makeSessions(kStoredSessions, QStringLiteral("f")))
            (void)repo.add(task, QStringLiteral("1"));
        (void)store->context->save();
        return store;
    }();
    Context& main = *s->context;
    StoreWorker worker(s->store);
    qint64 longestWriteNs = 0;
    qint64 longestAloneNs = 0;
    int edit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        (void)main.change(SessionTask::entityName(),
                          QStringLiteral("UPDATE SessionTask SET pauseSecond = NULL"), {});
        (void)main.save();
        state.ResumeTiming();
        const auto guiWrite = [&] {
            QElapsedTimer write;
            write.start();
            (void)main.change(SessionTask::entityName(),
                              QStringLiteral("UPDATE SessionTask SET notes = ? WHERE id = 'f0'"),
                              {QString::number(edit++)});
            (void)main.save();
            return write.nsecsElapsed();
        };
        state.PauseTiming();
        for (int i = 0; i < 50; ++i) {
            longestAloneNs = std::max(longestAloneNs, guiWrite());
            QThread::msleep(5);
        }
        state.ResumeTiming();
        auto fill = SessionPauseTotalFill::run(worker);
        while (!fill.isFinished()) {
            longestWriteNs = std::max(longestWriteNs, guiWrite());
            QThread::msleep(5);
        }
        if (!fill.result())
            state.SkipWithError("the fill failed");
    }
    state.counters["longest GUI write ms"] = double(longestWriteNs) / 1e6;
    state.counters["longest GUI write without the fill ms"] = double(longestAloneNs) / 1e6;
}
BENCHMARK(BM_PauseTotalFill100k)->Unit(benchmark::kMillisecond)->Iterations(2);

// The recent notes' live fetch, which runs again on the GUI thread after every save that touches sessions:
// each combination of the two filters, on the 100,000-session store with none and with 1 % of the sessions
// noted.
void BM_RecentNotesFetch(benchmark::State& state)
{
    Store& s = filledStore();
    const bool noted = state.range(0) != 0;
    const bool fromBreak = state.range(1) & 1;
    const bool byCategory = state.range(1) & 2;
    if (noted) {
        (void)s.context->change(
            SessionTask::entityName(),
            QStringLiteral("UPDATE SessionTask SET notes = 'a note' WHERE rowid % 100 = 0"), {});
        (void)s.context->save();
    }
    qsizetype found = 0;
    for (auto _ : state) {
        const auto fetch = RecentNotesViewModel::initObservableFetchRequest(*s.context, s.clock, fromBreak,
                                                                            byCategory, QStringLiteral("P3"));
        found = fetch->fetchedResults().size();
    }
    state.counters["rows"] = double(found);
    if (noted) {
        (void)s.context->change(SessionTask::entityName(),
                                QStringLiteral("UPDATE SessionTask SET notes = ''"), {});
        (void)s.context->save();
    }
}
BENCHMARK(BM_RecentNotesFetch)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}})
    ->ArgNames({"noted", "filters"})
    ->Unit(benchmark::kMillisecond);

constexpr int kInserted = 10'000;

void BM_Insert10kOneSave(benchmark::State& state)
{
    const auto sessions = makeSessions(kInserted, QStringLiteral("n"));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<Store>(QStringLiteral("insert-%1.sqlite").arg(round++));
        BaseSessionTaskCoreDataRepository repo(*store->context, store->clock);
        state.ResumeTiming();
        for (const SessionTaskStruct& task : sessions)
            (void)repo.add(task, QStringLiteral("1"));
        (void)store->context->save();
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Insert10kOneSave)->Unit(benchmark::kMillisecond);

// The same rows (pauses already encoded) through the C API: one prepared statement, one transaction, on a
// store with the same tables, indexes and settings.
void BM_PlainSqliteInsert10k(benchmark::State& state)
{
    QList<bench::PlainSessionRow> rows;
    for (const SessionTaskStruct& task : makeSessions(kInserted, QStringLiteral("n")))
        rows.append(bench::PlainSessionRow(task, QStringLiteral("1")));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<Store>(QStringLiteral("plain-%1.sqlite").arg(round++));
        const QByteArray path = store->store->path().toUtf8();
        sqlite3* db = nullptr;
        sqlite3_open(path.constData(), &db);
        sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bench::PlainSessionRow::insertAll(db, rows);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainSqliteInsert10k)->Unit(benchmark::kMillisecond);

} // namespace
