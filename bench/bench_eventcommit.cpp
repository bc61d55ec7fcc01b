// The event log's commit path. Targets: 1,000 local commits (row and session saved together, each in its own
// transaction, on the GUI thread) in at most 2.5 times a plain SQLite insert and commit of the same rows; a
// replay of 100,000 session events through the batch commit in at most 2 times a plain SQLite loop inserting
// the same sessions with one prepared statement, one transaction per chunk of the replay ("ratio"); a
// received reply of 100,000 mixed events (sessions with pauses, category and profile edits) committed
// (deduplicated, each row stored with its effect, chunk by chunk) at 20,000 events/s or more and in at most 3
// times a plain SQLite loop writing the same rows with prepared statements, one transaction per chunk
// ("ratio"), with the GUI thread never held for more than 16 ms meanwhile ("gui_stall_ms"; without the time
// it waited for a core, "gui_stall_held_ms"). Each ratio's plain loop runs in the same iteration, on a store
// of its own. Beside them, the CPU time of the store's worker, of the GUI thread and of the plain loop
// ("worker_cpu_ms", "gui_cpu_ms", "plain_cpu_ms"): figures a loaded machine disturbs less than wall time.
#include "BenchSessions.h"
#include "ThreadCpuTime.h"
#include "app/settings/AppStateFixture.h"

#include "app/account/AccountSettingManager.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/settings/types/Profile.h"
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
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

using namespace kairu;
using namespace kairu::test;

namespace {

const QDateTime nine = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);

// The category the sessions belong to and the profile the reply edits; both exist before it arrives.
Project benchCategory()
{
    return Project{QStringLiteral("PROJECT-1"), QStringLiteral("Work"), 1.0, ProjectStatus::active,
                   ColorHash::two};
}

Profile benchProfile()
{
    Profile profile;
    profile.id = QStringLiteral("PR1");
    profile.name = QStringLiteral("Deep work");
    return profile;
}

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
template <class T> void waitFor(const QFuture<T>& future)
{
    QEventLoop loop;
    QFutureWatcher<T> watcher;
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
        generateMockProjectService(appStateFixture.scheduler, defaults, {benchCategory()});
    std::shared_ptr<SettingModelContainer> settingModelContainer =
        std::make_shared<SettingModelContainer>(defaults);
    AccountSettingManager accountSettingManager{
        std::make_shared<InMemoryRepository<AccountSetting>>(AccountSetting{}, AccountSetting{})};
    NullCalendarManager calendar;
    AppState& appState = appStateFixture.make(settingModelContainer);
    EventControllerRepository repository{eventController,       dataController,  sessions,
                                         backgroundSessions,    *projectService, *settingModelContainer,
                                         accountSettingManager, calendar,        appState};

    CommitPath()
    {
        dataController.integrityChecked().waitForFinished();
        settingModelContainer->setProfiles({benchProfile()});
    }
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

    void insert(const EventSourceDBStruct& log, const std::optional<bench::PlainSessionRow>& task)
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
        if (!task)
            return;
        task->bind(m_sessionRow);
        sqlite3_step(m_sessionRow);
        sqlite3_reset(m_sessionRow);
    }

private:
    sqlite3_stmt* m_logRow = nullptr;
    sqlite3_stmt* m_sessionRow = nullptr;
};

// The log and session rows of `count` session adds, the log rows' JSON already written.
QList<QPair<EventSourceDBStruct, bench::PlainSessionRow>> plainRows(int count)
{
    QList<QPair<EventSourceDBStruct, bench::PlainSessionRow>> rows;
    for (int i = 0; i < count; ++i) {
        const QString id = idAt(i);
        SessionTaskStruct task = session(i);
        task.id = id;
        EventSourceDBStruct log =
            *toEventSourceDBStruct(EventSource(id, id, EventObject::Session(SessionType::AddSession{task})));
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
    const auto rows = plainRows(localCommits);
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

// CPU time the store's worker thread has used so far; a figure the machine's load leaves alone.
double workerCpuMs(CommitPath& path)
{
    const QFuture<double> cpu = path.dataController.worker().run([] { return bench::threadCpuMs(); });
    waitFor(cpu);
    return cpu.result();
}

// Times `plain` on a fresh store of its own, outside the benchmark's clock; adds its CPU time to `cpuMs`
// where given.
template <class Plain> double plainMs(benchmark::State& state, Plain plain, double* cpuMs = nullptr)
{
    state.PauseTiming();
    double ms = 0;
    {
        CommitPath path;
        sqlite3* db = openPlain(path.dataController.storePath());
        const double cpuBefore = bench::threadCpuMs();
        QElapsedTimer clock;
        clock.start();
        plain(db);
        ms = double(clock.nsecsElapsed()) / 1e6;
        if (cpuMs)
            *cpuMs += bench::threadCpuMs() - cpuBefore;
        sqlite3_close(db);
    }
    state.ResumeTiming();
    return ms;
}

// Inserts `rows` through one prepared statement, one transaction per `chunk` rows.
void plainChunkedSessionInserts(sqlite3* db, const QList<bench::PlainSessionRow>& rows, qsizetype chunk)
{
    for (qsizetype from = 0; from < rows.size(); from += chunk) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bench::PlainSessionRow::insertAll(db, rows.mid(from, chunk));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
}

// The replay saves every 1,000 events.
constexpr qsizetype replayChunk = 1'000;

void BM_ReplaySessionEvents(benchmark::State& state)
{
    QList<EventSource> events;
    QList<bench::PlainSessionRow> rows;
    events.reserve(replayed);
    for (int i = 0; i < replayed; ++i) {
        events.append(
            EventSource(idAt(i), idAt(i), EventObject::Session(SessionType::AddSession{session(i)})));
        SessionTaskStruct task = session(i);
        task.id = idAt(i);
        rows.append(bench::PlainSessionRow(task, task.id));
    }
    double plain = 0;
    double real = 0;
    for (auto _ : state) {
        plain += plainMs(state, [&rows](sqlite3* db) { plainChunkedSessionInserts(db, rows, replayChunk); });
        state.PauseTiming();
        auto path = std::make_unique<CommitPath>();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        waitFor(path->repository.commitEvents(events, true));
        real += double(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        path.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * replayed);
    state.counters["plain_ms"] = plain / double(state.iterations());
    state.counters["ratio"] = real / plain;
}
BENCHMARK(BM_ReplaySessionEvents)->Unit(benchmark::kMillisecond)->UseRealTime();

// The longest time the GUI thread's event loop went without turning while it lives, as seen by a tick every
// 5 ms (so the figure is at least 5 ms), and the most CPU time the thread spent in one such gap: on a loaded
// machine a gap is also time the thread waited for a core, which its own CPU time leaves out. The longest gap
// less that wait (the kernel's run-queue delay of the thread) is what the app itself held the thread for,
// running or blocked.
class StallProbe
{
public:
    StallProbe()
        : m_tick(m_scheduler.every(
              std::chrono::milliseconds(5),
              [this] {
                  const qint64 gap = m_clock.restart();
                  m_longest = std::max(m_longest, gap);
                  const double cpu = bench::threadCpuMs();
                  m_longestCpu = std::max(m_longestCpu, cpu - m_lastCpu);
                  m_lastCpu = cpu;
                  const double waited = runQueueWaitMs();
                  m_longestHeld = std::max(m_longestHeld, double(gap) - (waited - m_lastWaited));
                  m_lastWaited = waited;
              },
              TimerPrecision::Precise))
    {
        m_clock.start();
        m_lastCpu = bench::threadCpuMs();
        m_lastWaited = runQueueWaitMs();
    }
    qint64 longestMs() const { return m_longest; }
    double longestCpuMs() const { return m_longestCpu; }
    double longestHeldMs() const { return m_longestHeld; }

private:
    // The time this thread has spent runnable but waiting for a core, from /proc (0 where not kept).
    static double runQueueWaitMs()
    {
        std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r");
        if (!file)
            return 0;
        unsigned long long running = 0;
        unsigned long long waiting = 0;
        const int read = std::fscanf(file, "%llu %llu", &running, &waiting);
        std::fclose(file);
        return read == 2 ? double(waiting) / 1e6 : 0;
    }

    QtScheduler m_scheduler;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
    double m_longestCpu = 0;
    double m_lastCpu = 0;
    double m_longestHeld = 0;
    double m_lastWaited = 0;
    Cancellable m_tick;
};

// Another device's history: mostly finished sessions with a pause, every tenth a category edit and every
// tenth a profile edit.
EventObject mixedEvent(int i)
{
    switch (i % 10) {
    case 8:
        return EventObject::Project(ProjectType::EditProject{
            ChangeDictionary{{QStringLiteral("id"), QJsonValue(benchCategory().id)},
                             {QStringLiteral("title"), QJsonValue(QStringLiteral("Work %1").arg(i))}}});
    case 9:
        return EventObject::Profile(ProfileType::EditProfile{
            {ChangeDictionary{{QStringLiteral("id"), QJsonValue(benchProfile().id)},
                              {QStringLiteral("name"), QJsonValue(QStringLiteral("Profile %1").arg(i))}}}});
    default:
        return EventObject::Session(SessionType::AddSession{session(i)});
    }
}

PostResponse receivedReply()
{
    PostResponse reply{QStringLiteral("token"), {}, std::nullopt, QString()};
    reply.newEvents.reserve(replayed);
    for (int i = 0; i < replayed; ++i) {
        const EventSource event(idAt(i), idAt(i), mixedEvent(i));
        reply.newEvents.append(
            *decoder().decodeValue<EventSourceDBDTO>(QJsonValue(*eventSourceToJson(event))));
    }
    return reply;
}

// The rows the reply leaves, in the order it writes them: each event's log row (its JSON already written,
// a fresh local id), a session's row, a list edit's pending mark and the version of the field it edits.
class PlainReplyRows
{
public:
    explicit PlainReplyRows(int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString id = idAt(i);
            const EventObject payload = mixedEvent(i);
            EventSourceDBStruct log = *toEventSourceDBStruct(EventSource(id, id, payload));
            log.localEventId = idAt(count + i).replace(QStringLiteral("OTHER"), QStringLiteral("ME"));
            Row row{log, std::nullopt, {}};
            if (payload.session()) {
                SessionTaskStruct task = session(i);
                task.id = id;
                row.session = bench::PlainSessionRow(task, id);
            } else {
                row.fieldVersion = {payload.project() ? "category" : "profile",
                                    payload.project() ? benchCategory().id.toUtf8()
                                                      : benchProfile().id.toUtf8(),
                                    payload.project() ? "title" : "name", id.toUtf8()};
            }
            m_rows.append(row);
        }
    }

    void insert(sqlite3* db, qsizetype chunk) const
    {
        PlainRowInserts inserts(db);
        sqlite3_stmt* pending = nullptr;
        sqlite3_stmt* version = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO EventSourceDBPending (originEventId) VALUES (?)", -1, &pending,
                           nullptr);
        sqlite3_prepare_v2(
            db,
            "INSERT OR REPLACE INTO EventFieldVersion (objectId, recordId, key, originEventId) "
            "VALUES (?, ?, ?, ?)",
            -1, &version, nullptr);
        const auto text = [](sqlite3_stmt* statement, int column, const QByteArray& value) {
            sqlite3_bind_text(statement, column, value.constData(), int(value.size()), SQLITE_STATIC);
        };
        for (qsizetype from = 0; from < m_rows.size(); from += chunk) {
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (qsizetype i = from; i < std::min(from + chunk, m_rows.size()); ++i) {
                const Row& row = m_rows[i];
                inserts.insert(row.log, row.session);
                if (row.session)
                    continue;
                text(pending, 1, row.fieldVersion[3]);
                sqlite3_step(pending);
                sqlite3_reset(pending);
                for (int column = 0; column < 4; ++column)
                    text(version, column + 1, row.fieldVersion[column]);
                sqlite3_step(version);
                sqlite3_reset(version);
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        sqlite3_finalize(pending);
        sqlite3_finalize(version);
    }

private:
    struct Row
    {
        EventSourceDBStruct log;
        std::optional<bench::PlainSessionRow> session;
        std::array<QByteArray, 4> fieldVersion; // objectId, recordId, key, originEventId
    };
    QList<Row> m_rows;
};

// The reply is committed in chunks of this many events.
constexpr qsizetype replyChunk = 500;

void BM_CommitReceivedReply(benchmark::State& state)
{
    const PostResponse reply = receivedReply();
    const PlainReplyRows rows(replayed);
    qint64 stall = 0;
    double stallCpu = 0;
    double stallHeld = 0;
    double plain = 0;
    double real = 0;
    double plainCpu = 0;
    double workerCpu = 0;
    double guiCpu = 0;
    for (auto _ : state) {
        plain += plainMs(
            state, [&rows](sqlite3* db) { rows.insert(db, replyChunk); }, &plainCpu);
        state.PauseTiming();
        auto path = std::make_unique<CommitPath>();
        const double workerBefore = workerCpuMs(*path);
        const double guiBefore = bench::threadCpuMs();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        StallProbe probe;
        const auto future = path->repository.commitRemoteEvents(reply);
        QEventLoop loop;
        QFutureWatcher<NewEventControllerRepository::RemoteResult> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished())
            loop.exec();
        real += double(clock.nsecsElapsed()) / 1e6;
        guiCpu += bench::threadCpuMs() - guiBefore;
        state.PauseTiming();
        workerCpu += workerCpuMs(*path) - workerBefore;
        state.ResumeTiming();
        stall = std::max(stall, probe.longestMs());
        stallCpu = std::max(stallCpu, probe.longestCpuMs());
        stallHeld = std::max(stallHeld, probe.longestHeldMs());
        if (!future.result())
            state.SkipWithError("the reply was not committed");
        state.PauseTiming();
        path.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * replayed);
    state.counters["gui_stall_ms"] = double(stall);
    state.counters["gui_stall_cpu_ms"] = stallCpu;
    state.counters["gui_stall_held_ms"] = stallHeld;
    state.counters["plain_ms"] = plain / double(state.iterations());
    state.counters["ratio"] = real / plain;
    state.counters["plain_cpu_ms"] = plainCpu / double(state.iterations());
    state.counters["worker_cpu_ms"] = workerCpu / double(state.iterations());
    state.counters["gui_cpu_ms"] = guiCpu / double(state.iterations());
}
BENCHMARK(BM_CommitReceivedReply)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
