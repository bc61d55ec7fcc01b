// The event log's commit path. Targets: 1,000 local commits (row and session saved together, each in its own
// transaction, on the GUI thread) in at most 2.5 times a plain SQLite insert and commit of the same rows; a
// replay of 100,000 session events through the batch commit in at most 3 times a plain SQLite loop inserting
// the same sessions in one transaction; a received reply of 100,000 session events committed (deduplicated,
// each row stored with its session, chunk by chunk) in at most 3 times a plain SQLite loop inserting the same
// log and session rows in one transaction, at 20,000 events/s or more, with the GUI thread never held for
// more than 50 ms meanwhile ("gui_stall_ms").
#include "BenchSessions.h"
#include "app/settings/AppStateFixture.h"

#include "app/account/AccountSettingManager.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/store/BackgroundSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"
#include "app/store/MainActorSessionTaskCoreDataRepository.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTask.h"
#include "app/sync/EventController.h"
#include "app/sync/EventControllerRepository.h"
#include "app/sync/EventSourceDBStruct.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace kairu;
using namespace kairu::test;

namespace {

const QDateTime nine = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);

SessionTaskStruct session(int i)
{
    return bench::reportSession(QStringLiteral("payload"), nine, i);
}

QString idAt(int i)
{
    return EventController::convertHLCToStringId(
        HLC{hlcTimeStamp(nine.addSecs(i)), 0, QStringLiteral("OTHER")});
}

// Runs the event loop, asleep between events, until `future` has finished.
void waitFor(const QFuture<void>& future)
{
    QEventLoop loop;
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
}

// The commit path over a fresh store, as the composition root builds it.
struct CommitPath
{
    QTemporaryDir dir;
    AppStateFixture appStateFixture{nine};
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("defaults.json")));
    DataController dataController{dir.filePath(QStringLiteral("group/Kairu.sqlite")),
                                  dir.filePath(QStringLiteral("app/Kairu.sqlite"))};
    EventController eventController{
        std::make_shared<InMemoryRepository<SyncMetadata>>(SyncMetadata{}, SyncMetadata{}),
        std::make_shared<InMemoryRepository<QString>>(QStringLiteral("ME"), QString()),
        appStateFixture.clock};
    MainActorSessionTaskCoreDataRepository sessions{dataController.context(), appStateFixture.clock};
    BackgroundSessionTaskCoreDataRepository backgroundSessions{dataController.backgroundContext(),
                                                               appStateFixture.clock};
    std::unique_ptr<ProjectService> projectService =
        generateMockProjectService(appStateFixture.scheduler, defaults, DEFAULT_PROJECT());
    std::shared_ptr<SettingModelContainer> settingModelContainer =
        std::make_shared<SettingModelContainer>(defaults);
    AccountSettingManager accountSettingManager{
        std::make_shared<InMemoryRepository<AccountSetting>>(AccountSetting{}, AccountSetting{})};
    NullCalendarManager calendar;
    AppState& appState = appStateFixture.make(settingModelContainer);
    EventControllerRepository repository{eventController,       dataController,  sessions,
                                         backgroundSessions,    *projectService, *settingModelContainer,
                                         accountSettingManager, calendar,        appState};

    CommitPath() { dataController.integrityChecked().waitForFinished(); }
};

sqlite3* openPlain(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    return db;
}

// A log row and its session row through the C API, inside whatever transaction is open.
class PlainRowInserts
{
public:
    explicit PlainRowInserts(sqlite3* db)
    {
        sqlite3_prepare_v2(db,
                           "INSERT INTO EventSourceDB (localEventId, objectId, originEventId, rawData) "
                           "VALUES (?, ?, ?, ?)",
                           -1, &m_logRow, nullptr);
        sqlite3_prepare_v2(db, bench::PlainSessionRow::insert, -1, &m_sessionRow, nullptr);
    }
    ~PlainRowInserts()
    {
        sqlite3_finalize(m_logRow);
        sqlite3_finalize(m_sessionRow);
    }
    PlainRowInserts(const PlainRowInserts&) = delete;
    PlainRowInserts& operator=(const PlainRowInserts&) = delete;

    void insert(const EventSourceDBStruct& log, const bench::PlainSessionRow& task)
    {
        const QByteArray local = log.localEventId.toUtf8();
        const QByteArray kind = log.objectId.toUtf8();
        const QByteArray origin = log.originEventId.toUtf8();
        sqlite3_bind_text(m_logRow, 1, local.constData(), int(local.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_logRow, 2, kind.constData(), int(kind.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_logRow, 3, origin.constData(), int(origin.size()), SQLITE_STATIC);
        sqlite3_bind_blob(m_logRow, 4, log.rawData.constData(), int(log.rawData.size()), SQLITE_STATIC);
        sqlite3_step(m_logRow);
        sqlite3_reset(m_logRow);
        task.bind(m_sessionRow);
        sqlite3_step(m_sessionRow);
        sqlite3_reset(m_sessionRow);
    }

private:
    sqlite3_stmt* m_logRow = nullptr;
    sqlite3_stmt* m_sessionRow = nullptr;
};

// The log and session rows of `count` session adds, the log rows' JSON already written; received ones get a
// local id of this device.
QList<QPair<EventSourceDBStruct, bench::PlainSessionRow>> plainRows(int count, bool received)
{
    QList<QPair<EventSourceDBStruct, bench::PlainSessionRow>> rows;
    for (int i = 0; i < count; ++i) {
        const QString id = idAt(i);
        SessionTaskStruct task = session(i);
        task.id = id;
        EventSourceDBStruct log =
            *toEventSourceDBStruct(EventSource(id, id, EventObject::Session(SessionType::AddSession{task})));
        if (received)
            log.localEventId = idAt(count + i).replace(QStringLiteral("OTHER"), QStringLiteral("ME"));
        rows.append({log, bench::PlainSessionRow(task, id)});
    }
    return rows;
}

// Runs `work` once per iteration on a fresh commit path with a plain connection to its store; making and
// removing them is not timed.
template <class Work> void onFreshPaths(benchmark::State& state, qint64 items, Work work)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto path = std::make_unique<CommitPath>();
        sqlite3* db = openPlain(path->dataController.storePath());
        state.ResumeTiming();
        work(*path, db);
        state.PauseTiming();
        sqlite3_close(db);
        path.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * items);
}

constexpr int localCommits = 1'000;

void BM_LocalCommits(benchmark::State& state)
{
    onFreshPaths(state, localCommits, [](CommitPath& path, sqlite3*) {
        for (int i = 0; i < localCommits; ++i)
            benchmark::DoNotOptimize(path.repository.addSession(session(i)));
    });
}
BENCHMARK(BM_LocalCommits)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same two rows per commit, the log row's JSON already written, through the C API on a store with the
// same tables and settings.
void BM_PlainLocalCommits(benchmark::State& state)
{
    const auto rows = plainRows(localCommits, false);
    onFreshPaths(state, localCommits, [&rows](CommitPath&, sqlite3* db) {
        PlainRowInserts inserts(db);
        for (const auto& [log, task] : rows) {
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            inserts.insert(log, task);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    });
}
BENCHMARK(BM_PlainLocalCommits)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int replayed = 100'000;

void BM_ReplaySessionEvents(benchmark::State& state)
{
    QList<EventSource> events;
    events.reserve(replayed);
    for (int i = 0; i < replayed; ++i)
        events.append(
            EventSource(idAt(i), idAt(i), EventObject::Session(SessionType::AddSession{session(i)})));
    onFreshPaths(state, replayed, [&events](CommitPath& path, sqlite3*) {
        waitFor(path.repository.commitEvents(events, true));
    });
}
BENCHMARK(BM_ReplaySessionEvents)->Unit(benchmark::kMillisecond)->UseRealTime();

// The longest time the GUI thread's event loop went without turning while it lives, as seen by a tick every
// 5 ms (so the figure is at least 5 ms).
class StallProbe
{
public:
    StallProbe()
        : m_tick(m_scheduler.every(
              std::chrono::milliseconds(5), [this] { m_longest = std::max(m_longest, m_clock.restart()); },
              TimerPrecision::Precise))
    {
        m_clock.start();
    }
    qint64 longestMs() const { return m_longest; }

private:
    QtScheduler m_scheduler;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
    Cancellable m_tick;
};

PostResponse receivedReply()
{
    PostResponse reply{QStringLiteral("token"), {}, std::nullopt, QString()};
    reply.newEvents.reserve(replayed);
    for (int i = 0; i < replayed; ++i) {
        const EventSource event(idAt(i), idAt(i), EventObject::Session(SessionType::AddSession{session(i)}));
        reply.newEvents.append(
            *decoder().decodeValue<EventSourceDBDTO>(QJsonValue(*eventSourceToJson(event))));
    }
    return reply;
}

void BM_CommitReceivedReply(benchmark::State& state)
{
    const PostResponse reply = receivedReply();
    qint64 stall = 0;
    onFreshPaths(state, replayed, [&reply, &stall](CommitPath& path, sqlite3*) {
        StallProbe probe;
        const auto future = path.repository.commitRemoteEvents(reply);
        QEventLoop loop;
        QFutureWatcher<NewEventControllerRepository::RemoteResult> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished())
            loop.exec();
        stall = std::max(stall, probe.longestMs());
    });
    state.counters["gui_stall_ms"] = double(stall);
}
BENCHMARK(BM_CommitReceivedReply)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rows that reply leaves: each event's log row (its JSON already written, a fresh local id) and its
// session, in one transaction through the C API.
void BM_PlainLogAndSessionInserts(benchmark::State& state)
{
    const auto rows = plainRows(replayed, true);
    onFreshPaths(state, replayed, [&rows](CommitPath&, sqlite3* db) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        {
            PlainRowInserts inserts(db);
            for (const auto& [log, task] : rows)
                inserts.insert(log, task);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
}
BENCHMARK(BM_PlainLogAndSessionInserts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainSessionInserts(benchmark::State& state)
{
    QList<bench::PlainSessionRow> rows;
    for (int i = 0; i < replayed; ++i) {
        SessionTaskStruct task = session(i);
        task.id = idAt(i);
        rows.append(bench::PlainSessionRow(task, task.id));
    }
    onFreshPaths(state, replayed, [&rows](CommitPath&, sqlite3* db) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bench::PlainSessionRow::insertAll(db, rows);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
}
BENCHMARK(BM_PlainSessionInserts)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
