// The event log's hot paths. Targets: an id in at most 1 µs; reading and writing event records at most 3
// times a plain QJsonDocument parse and write of the same bytes; the unsent-events query over a 100,000-row
// log in at most 50 ms.
#include "BenchSessions.h"
#include "ThreadCpuTime.h"
#include "app/store/DataController.h"
#include "app/sync/EventController.h"
#include "app/sync/EventLogQueries.h"
#include "app/sync/EventSourceDBStorage.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/time/Clock.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace kairu;

namespace {

const QDateTime nine = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
const QString actor = QStringLiteral("0F8C3E1A-2B4D-4C6E-8F10-123456789ABC");

std::unique_ptr<EventController> controller(const Clock& clock, const QString& lastSyncId = {})
{
    return std::make_unique<EventController>(
        std::make_shared<InMemoryRepository<SyncMetadata>>(SyncMetadata{{}, lastSyncId}, SyncMetadata{}),
        std::make_shared<InMemoryRepository<QString>>(actor, QString()), clock);
}

// The ids of the log: one every 10 s, as a busy device makes them.
QString idAt(int i, const char* who = nullptr)
{
    return EventController::convertHLCToStringId(
        HLC{hlcTimeStamp(nine.addSecs(i * 10)), i % 7, who ? QString::fromLatin1(who) : actor});
}

SessionTaskStruct task(int i)
{
    return bench::reportSession(QString::number(i), nine, i);
}

// A mix like a real log: mostly timer statuses and finished sessions, some category and setting edits.
EventObject payload(int i)
{
    const Project project{QStringLiteral("PROJECT-1"), QStringLiteral("Work"), 1.0, ProjectStatus::active,
                          ColorHash::two};
    switch (i % 5) {
    case 0:
    case 1: {
        SessionStatusPayload status;
        status.id = QString::number(i);
        status.name = QStringLiteral("Write the report");
        status.project = project;
        status.startDate = nine.addSecs(i * 1800);
        status.durationSecond = 1500;
        status.actorId = actor;
        return EventObject::SessionStatus(i % 5 ? SessionStatusType::StartRest(status)
                                                : SessionStatusType::StartSession(status));
    }
    case 2:
        return EventObject::Session(SessionType::AddSession{task(i)});
    case 3:
        return EventObject::Project(ProjectType::EditProject{
            ChangeDictionary{{QStringLiteral("id"), QJsonValue(project.id)},
                             {QStringLiteral("title"), QJsonValue(QStringLiteral("Deep work"))}}});
    default:
        return EventObject::AccountSetting(
            SettingType::EditSetting{ChangeDictionary{{QStringLiteral("session_duration"), QJsonValue(50)}}});
    }
}

QList<QByteArray> storedRecords(int count)
{
    QList<QByteArray> records;
    records.reserve(count);
    for (int i = 0; i < count; ++i)
        records.append(JSONEncoder::serialize(*eventSourceToJson(EventSource(idAt(i), idAt(i), payload(i)))));
    return records;
}

void BM_GenerateId(benchmark::State& state)
{
    SystemClock clock;
    auto ids = controller(clock);
    for (auto _ : state)
        benchmark::DoNotOptimize(ids->generateId());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateId)->Iterations(1'000'000)->Unit(benchmark::kNanosecond);

void BM_RecordsReadAndWrite(benchmark::State& state)
{
    const QList<QByteArray> records = storedRecords(100'000);
    for (auto _ : state) {
        for (const QByteArray& bytes : records) {
            const EventSource event = eventSourceFromJson(QJsonDocument::fromJson(bytes).object());
            benchmark::DoNotOptimize(QJsonDocument(*eventSourceToJson(event)).toJson(QJsonDocument::Compact));
        }
    }
    state.SetItemsProcessed(state.iterations() * records.size());
}
BENCHMARK(BM_RecordsReadAndWrite)->Unit(benchmark::kMillisecond);

void BM_RecordsPlainParseAndWrite(benchmark::State& state)
{
    const QList<QByteArray> records = storedRecords(100'000);
    for (auto _ : state) {
        for (const QByteArray& bytes : records)
            benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes).toJson(QJsonDocument::Compact));
    }
    state.SetItemsProcessed(state.iterations() * records.size());
}
BENCHMARK(BM_RecordsPlainParseAndWrite)->Unit(benchmark::kMillisecond);

void BM_RecordsRead(benchmark::State& state)
{
    const QList<QByteArray> records = storedRecords(100'000);
    for (auto _ : state)
        for (const QByteArray& bytes : records)
            benchmark::DoNotOptimize(eventSourceFromJson(QJsonDocument::fromJson(bytes).object()));
    state.SetItemsProcessed(state.iterations() * records.size());
}
BENCHMARK(BM_RecordsRead)->Unit(benchmark::kMillisecond);

// A log of 100,000 rows, every other one received from another device, with the sync position set so that
// `unsentOwn` of this device's events are still to be sent.
struct Log
{
    QTemporaryDir dir;
    DataController store{dir.filePath(QStringLiteral("group/Kairu.sqlite")),
                         dir.filePath(QStringLiteral("app/Kairu.sqlite"))};
    ManualClock clock{nine};
    std::unique_ptr<EventController> ids;
    std::unique_ptr<EventLogQueries> queries;

    Log(int rows, int unsentOwn)
    {
        const QList<QByteArray> records = storedRecords(rows);
        for (int i = 0; i < rows; ++i) {
            const bool own = i % 2 == 0;
            EventSourceDBStruct row{idAt(i), payload(i).objectId(), own ? idAt(i) : idAt(i, "OTHER"),
                                    records[i]};
            if (!EventSourceDBStorage::insert(row, store.context()))
                qFatal("cannot fill the log");
        }
        if (!store.saveContext())
            qFatal("cannot save the log");
        const QString lastSyncId = unsentOwn >= rows / 2 ? QString() : idAt(rows - 2 * unsentOwn - 1);
        ids = controller(clock, lastSyncId);
        queries = std::make_unique<EventLogQueries>(store, *ids);
    }
};

// The CPU time the store's worker thread has spent so far, read on that thread.
double workerCpuMs(DataController& store)
{
    auto read = store.worker().run(bench::threadCpuMs);
    read.waitForFinished();
    return read.result();
}

// Beside the time, the worker's own CPU time per query ("worker_cpu_ms"), and its ratio to the CPU time of
// a plain SQLite loop reading the same rows: on a loaded machine the time also holds the worker's waits for
// a core.
void unsentQuery(benchmark::State& state, int unsentOwn)
{
    Log log(100'000, unsentOwn);
    qsizetype selected = 0;
    const double cpuBefore = workerCpuMs(log.store);
    for (auto _ : state) {
        auto future = log.queries->getEventSourceDBStruct(std::nullopt);
        future.waitForFinished();
        selected = future.result()->size();
    }
    state.counters["worker_cpu_ms"] = (workerCpuMs(log.store) - cpuBefore) / double(state.iterations());
    state.counters["selected"] = double(selected);
    // The same rows read through SQLite's C API alone on a connection of its own, each value copied out.
    sqlite3* db = nullptr;
    sqlite3_open_v2(log.store.storePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT localEventId, objectId, originEventId, rawData FROM EventSourceDB "
                       "WHERE localEventId > ? AND localEventId = originEventId ORDER BY localEventId",
                       -1, &statement, nullptr);
    const QByteArray lastSyncId = log.ids->syncMetadata().lastSyncId.toUtf8();
    const double plainBefore = bench::threadCpuMs();
    constexpr int plainRuns = 5;
    qsizetype plainRows = 0;
    for (int run = 0; run < plainRuns; ++run) {
        sqlite3_bind_text(statement, 1, lastSyncId.constData(), int(lastSyncId.size()), SQLITE_STATIC);
        QList<QByteArray> values;
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int column = 0; column < 4; ++column)
                values.append(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                         sqlite3_column_bytes(statement, column)));
        sqlite3_reset(statement);
        plainRows = values.size() / 4;
    }
    const double plain = (bench::threadCpuMs() - plainBefore) / plainRuns;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    state.counters["plain_cpu_ms"] = plain;
    if (plainRows != selected)
        state.SkipWithError("the plain loop read other rows");
    state.counters["ratio"] = state.counters["worker_cpu_ms"] / plain;
}

void BM_UnsentEvents1000Of100k(benchmark::State& state)
{
    unsentQuery(state, 1'000);
}
BENCHMARK(BM_UnsentEvents1000Of100k)->Unit(benchmark::kMillisecond);

// A device that never synced: every own event (half the log) is unsent.
void BM_UnsentEventsAllOf100k(benchmark::State& state)
{
    unsentQuery(state, 50'000);
}
BENCHMARK(BM_UnsentEventsAllOf100k)->Unit(benchmark::kMillisecond);

} // namespace
