/*
 * Runs DataController on real store files: choosing between and moving two store places, finding
 * and rebuilding damage, resets, saving two contexts, and the older queries. A test lays out the
 * files first and then constructs a controller, which plays the part of a program start; a second
 * controller on the same paths plays the next start, so the first must be destroyed before it.
 * Work on the background context goes through the controller's worker and comes back as a future.
 * The program also serves as its own child process for the case where opening a store ends the
 * process.
 */
#include "SessionStoreFixture.h"
#include "platform/objectstore/StoreDamage.h"

#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"
#include "app/store/LegacySessionTaskRepository.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <cstdio>

using namespace kairu;
using namespace kairu::test;

namespace {

QByteArray fileDigest(const QString& path)
{
    // A file that cannot be read gives an empty result, which differs from the 32-byte digest of
    // any readable file, even an empty one.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

template <class T> T waitFor(QFuture<T> future)
{
    // This blocks without running the event loop. Whatever is queued for the calling thread stays
    // there until a later processEvents or QTRY check.
    future.waitForFinished();
    return future.result();
}

int rowCount(Context& context, const QString& entity)
{
    // Stays -1 when the query fails, so a failure cannot pass for an empty table. The table name
    // is put into the text because SQL takes no bound parameter for it.
    int count = -1;
    auto done = context.select(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(entity), {},
                               [&](const QSqlQuery& row) { count = row.value(0).toInt(); });
    return done ? count : -1;
}

// A store written by an earlier run, holding one session.
void writeStore(const QString& path, const QString& id)
{
    auto store = ObjectStore::open(path, kairuStoreSchema());
    // In a helper, a failed QVERIFY records the failure and returns from the helper alone; the
    // calling test goes on.
    QVERIFY(store);
    Context context(*store);
    ManualClock clock;
    BaseSessionTaskCoreDataRepository repo(context, clock);
    // The last argument is the version stored with the session; legacyQueries reads it back.
    // Context and store are gone when this function returns, so a controller made afterwards
    // starts from a file with no other user.
    QVERIFY(repo.add(sessionTask(id, "2024-01-01T09:00:00Z", "2024-01-01T09:25:00Z"), u"1"_qs));
    QVERIFY(context.save());
}

// Enough sessions for a store of a few dozen pages, tables and indexes each over several.
constexpr int kDamagedStoreSessions = 160;

// A store written by an earlier run, holding `count` sessions over as many days.
void writeSessions(const QString& path, int count)
{
    auto store = ObjectStore::open(path, kairuStoreSchema());
    QVERIFY(store);
    Context context(*store);
    ManualClock clock;
    BaseSessionTaskCoreDataRepository repo(context, clock);
    const QDateTime first = at("2024-01-01T09:00:00Z");
    for (int i = 0; i < count; ++i) {
        // Ids run s0000, s0001 and so on, in a fixed width. everyPageDamaged gets the index back
        // by cutting off the first letter.
        SessionTaskStruct task = sessionTask(QStringLiteral("s%1").arg(i, 4, 10, QLatin1Char('0')),
                                             "2024-01-01T09:00:00Z", "2024-01-01T09:25:00Z");
        // The dates given above are placeholders: session i starts i days after the first and
        // lasts 1500 seconds, which is 25 minutes. Id, name and both dates all follow from i, so a
        // session read back later can be checked in full.
        task.startDate = first.addDays(i);
        task.endDate = task.startDate.addSecs(1500);
        task.name = QStringLiteral("Writing the chapter on page damage, part %1").arg(i);
        QVERIFY(repo.add(task, u"1"_qs));
    }
    QVERIFY(context.save());
}

QStringList storedIds(DataController& controller)
{
    ManualClock clock;
    QStringList ids;
    for (const auto& task : BaseSessionTaskCoreDataRepository(controller.context(), clock).getAll())
        ids << task.id;
    return ids;
}

} // namespace

class TestDataController : public QObject
{
    Q_OBJECT

private:
    // Neither the group nor the app folder exists in it until a test or a controller makes one.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString groupPath() const { return m_dir->filePath(u"group/Kairu.sqlite"_qs); }
    QString oldPath() const { return m_dir->filePath(u"app/Kairu.sqlite"_qs); }

private Q_SLOTS:
    // QtTest calls this before each test and each data row. Replacing the folder deletes the one
    // before, so no row sees files of another.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void firstStartCreatesTheGroupStore()
    {
        DataController controller(groupPath(), oldPath());
        QCOMPARE(controller.storePath(), groupPath());
        // The file is there as soon as the controller is built, before anything is saved.
        QVERIFY(QFile::exists(groupPath()));
        QVERIFY(!QFile::exists(oldPath()));
        QVERIFY(controller.saveContext()); // nothing pending
    }

    void oldStoreMovesIntoTheGroup()
    {
        writeStore(oldPath(), u"old"_qs);
        DataController controller(groupPath(), oldPath());
        QCOMPARE(controller.storePath(), groupPath());
        QCOMPARE(storedIds(controller), QStringList{u"old"_qs});
        QVERIFY(!QFile::exists(oldPath()));
        // Not just the main file has to go: files SQLite keeps beside it, such as -wal and -shm,
        // would show up in this list too.
        QCOMPARE(QDir(m_dir->filePath(u"app"_qs)).entryList(QDir::Files), QStringList{});
    }

    void storesAtBothPlacesLeaveTheOldOneAlone()
    {
        writeStore(oldPath(), u"old"_qs);
        writeStore(groupPath(), u"group"_qs);
        // Taken before the start, to show that the old file was not even written to, which its ids
        // alone would not reveal.
        const QByteArray before = fileDigest(oldPath());
        DataController controller(groupPath(), oldPath());
        QCOMPARE(storedIds(controller), QStringList{u"group"_qs});
        QCOMPARE(fileDigest(oldPath()), before);
    }

    // An empty file where the old store was is no store of ours: it is not moved in, stays as it is, and
    // the start goes on to a new store.
    void emptyOldStoreIsNotMovedIn()
    {
        QVERIFY(QDir().mkpath(m_dir->filePath(u"app"_qs)));
        QFile empty(oldPath());
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        // Must come before the controller, which logs the warning while it is built. The test also
        // fails if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"is not a store and is left there"_qs));
        DataController controller(groupPath(), oldPath());
        QCOMPARE(controller.storePath(), groupPath());
        // More than zero bytes means a new store was set up here and the empty file was not copied
        // in.
        QVERIFY(QFileInfo(groupPath()).size() > 0);
        ManualClock clock;
        BaseSessionTaskCoreDataRepository repo(controller.context(), clock);
        QVERIFY(repo.add(sessionTask(u"new"_qs, "2024-01-01T09:00:00Z", "2024-01-01T09:25:00Z"), u"1"_qs));
        QVERIFY(controller.saveContext());
        QCOMPARE(storedIds(controller), QStringList{u"new"_qs});
        QVERIFY(QFileInfo::exists(oldPath()));
        QCOMPARE(QFileInfo(oldPath()).size(), 0);
    }

    // A copy a killed start left beside the group store goes at the next start, whether that start moves the
    // old store or finds the group store in place.
    void unfinishedCopiesAreRemovedAtTheNextStart_data()
    {
        QTest::addColumn<bool>("moving");
        QTest::newRow("the move done again") << true;
        QTest::newRow("the store in place") << false;
    }

    void unfinishedCopiesAreRemovedAtTheNextStart()
    {
        QFETCH(bool, moving);
        // When moving, the group store does not exist yet and the start has to fetch the old one;
        // otherwise the start finds it in place.
        writeStore(moving ? oldPath() : groupPath(), u"kept"_qs);
        // Needed for the moving row, where nothing has made the group folder yet. In the other row
        // it exists, and mkpath succeeds on that as well.
        QVERIFY(QDir().mkpath(m_dir->filePath(u"group"_qs)));
        QFile leftover(groupPath() + u".copy-0d6f5e1c-2b3a-4c5d-8e9f-0a1b2c3d4e5f"_qs);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write(QByteArray(4096, 'x'));
        leftover.close();
        DataController controller(groupPath(), oldPath());
        // The filter leaves out the store itself, so an empty list means just that no copy is
        // left.
        QCOMPARE(QDir(m_dir->filePath(u"group"_qs)).entryList({u"*.copy-*"_qs}, QDir::Files), QStringList{});
        QCOMPARE(storedIds(controller), QStringList{u"kept"_qs});
    }

    void failedMoveKeepsUsingTheOldStore()
    {
        writeStore(oldPath(), u"old"_qs);
        // The group folder cannot be made: a file stands where it should be.
        QFile blocker(m_dir->filePath(u"group"_qs));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        {
            // The block destroys this controller and so ends its use of the old file before the
            // next start moves it.
            DataController controller(groupPath(), oldPath());
            QCOMPARE(controller.storePath(), oldPath());
            QCOMPARE(storedIds(controller), QStringList{u"old"_qs});
        }
        // Next start, with the way clear, the move happens.
        QVERIFY(QFile::remove(m_dir->filePath(u"group"_qs)));
        DataController controller(groupPath(), oldPath());
        QCOMPARE(controller.storePath(), groupPath());
        QCOMPARE(storedIds(controller), QStringList{u"old"_qs});
    }

    void unopenableStoreStopsAndIsLeftAsItWas()
    {
        QVERIFY(QDir().mkpath(m_dir->filePath(u"group"_qs)));
        QFile file(groupPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // As long as a usual page, but without the header SQLite looks for at the start of a file.
        file.write(QByteArray(4096, 'k'));
        file.close();
        const QByteArray before = fileDigest(groupPath());

        QProcess child;
        // Opening this store ends the process, which would take the test run with it. So the
        // program starts itself again with a flag that main handles, and the child is the one to
        // stop.
        child.start(QCoreApplication::applicationFilePath(), {u"--open-store"_qs, groupPath(), oldPath()});
        QVERIFY(child.waitForFinished(60'000));
        // Depending on the platform a fatal stop counts as a crash or as an exit code other than
        // 0. A child that opened the store would exit normally with 0 and fail here.
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        const QByteArray output = child.readAllStandardError();
        // indexOf gives -1 for a text that is missing, so the check below covers both presence and
        // order.
        const qsizetype event =
            output.indexOf("usage event: DataController crash error=The store cannot be opened");
        const qsizetype fatal = output.indexOf("Unresolved error The store cannot be opened");
        QVERIFY2(event >= 0 && fatal > event, output.constData()); // reported first, then the stop
        // Searched for from the fatal message onwards, so that a code printed with an earlier line
        // does not count.
        QVERIFY2(output.indexOf(", {sqliteCode = ", fatal) > fatal, output.constData());
        QCOMPARE(fileDigest(groupPath()), before);
        QVERIFY(!QFile::exists(oldPath()));
    }

    // Found by the check the worker runs after opening: reported once, kept aside, no more changes taken;
    // the next start rebuilds it from what can still be read and does not report it again.
    void damagedStoreIsReportedOnceAndRebuiltAtTheNextStart()
    {
        writeSessions(groupPath(), 400);
        // The result is the content of the file after the damage; the copy kept aside must equal
        // it byte for byte.
        const QByteArray damaged =
            damageStore(groupPath(), Damage::tablePage, u"SessionTask"_qs, u"SessionTask_id"_qs);
        QList<QPair<QString, QVariantMap>> events;
        // The reporter belongs to the class and not to one controller, so it is set before the
        // first start and stays in force for the second.
        DataController::setLoadFailureReporter([&](const QString& name, const QVariantMap& properties) {
            events.append({name, properties});
        });
        // The lambda refers to the local list, so it must not outlive this test. The guard also
        // runs when a failed check returns early, and being declared after the list it runs before
        // the list is destroyed.
        auto noSink = qScopeGuard([] { DataController::setLoadFailureReporter({}); });
        {
            QTest::ignoreMessage(QtCriticalMsg,
                                 QRegularExpression(u"^The store is damaged: .*a copy is kept at "
                                                    ".*changes are not saved"_qs));
            DataController controller(groupPath(), oldPath());
            const StoreIntegrity found = waitFor(controller.integrityChecked());
            QCOMPARE(found.state, StoreIntegrity::State::damaged);
            // QTRY runs the event loop until the report arrives; waitFor above merely blocked.
            QTRY_COMPARE(events.size(), 1);
            QCOMPARE(events.first().first, u"DataController damaged"_qs);
            QVERIFY(
                events.first().second.value(u"error"_qs).toString().startsWith(u"The store is damaged: "_qs));
            QCOMPARE(readFile(found.keptAside), damaged);

            ManualClock clock;
            const auto added =
                BaseSessionTaskCoreDataRepository(controller.context(), clock)
                    .add(sessionTask(u"new"_qs, "2025-01-01T09:00:00Z", "2025-01-01T09:25:00Z"), u"1"_qs);
            // A damaged store turns down new sessions and a full reset alike, so what can still be
            // read stays there for the rebuild.
            QVERIFY(!added);
            QVERIFY(!waitFor(controller.resetAllEntity()));
        }
        DataController restarted(groupPath(), oldPath());
        const StoreIntegrity rebuilt = waitFor(restarted.integrityChecked());
        QCOMPARE(rebuilt.state, StoreIntegrity::State::recovered);
        // Lets a second report that is still queued arrive before the count is compared.
        QCoreApplication::processEvents();
        QCOMPARE(events.size(), 1);
        const QStringList ids = storedIds(restarted);
        // Fewer than 400, because the sessions on the damaged page are lost; more than 300,
        // because one page holds a small share of them. The exact number depends on how many rows
        // fit on the page.
        QVERIFY2(ids.size() > 300 && ids.size() < 400, qPrintable(QString::number(ids.size())));
        ManualClock clock;
        QVERIFY(BaseSessionTaskCoreDataRepository(restarted.context(), clock)
                    .add(sessionTask(u"new"_qs, "2025-01-01T09:00:00Z", "2025-01-01T09:25:00Z"), u"1"_qs));
        QVERIFY(restarted.saveContext());
    }

    // Every page of a store an earlier run closed cleanly, overwritten or with the file cut inside it: the
    // damage is found at opening or by the check right after, the damaged bytes are kept aside once, nothing
    // is written into them, and the store comes back with every session that still reads whole, and only
    // with those, taking new ones again.
    void everyPageDamaged_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("page");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Kairu.sqlite"_qs);
        // A sample store written just as each row writes its own, so the number of pages counted
        // here holds for the rows too.
        writeSessions(path, kDamagedStoreSessions);
        const int pages = int(QFileInfo(path).size() / pagesOf(path, u"SessionTask"_qs).pageSize);
        // SQLite numbers its pages from 1, so page p starts at byte (p - 1) times the page size.
        for (int page = 1; page <= pages; ++page) {
            // The first page's header is what makes the file a store at all: without it the file is left as
            // it is (unopenableStoreStopsAndIsLeftAsItWas).
            if (page > 1)
                QTest::addRow("page %d overwritten", page) << u"overwritten"_qs << page;
            // Cutting is tried on page 1 as well: half of it remains, and with it the file header,
            // which takes up the first 100 bytes.
            QTest::addRow("cut inside page %d", page) << u"cut"_qs << page;
        }
    }
    void everyPageDamaged()
    {
        QFETCH(QString, damage);
        QFETCH(int, page);
        writeSessions(groupPath(), kDamagedStoreSessions);
        const int pageSize = pagesOf(groupPath(), u"SessionTask"_qs).pageSize;
        {
            QFile file(groupPath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            if (damage == u"cut") {
                // With pages of 4096 bytes, a cut inside page 3 leaves 2 * 4096 + 2048 = 10240
                // bytes.
                QVERIFY(file.resize(qint64(page - 1) * pageSize + pageSize / 2));
            } else {
                // The file keeps its length here and just one page changes: with 4096 bytes a
                // page, page 3 covers bytes 8192 to 12287.
                QVERIFY(file.seek(qint64(page - 1) * pageSize));
                file.write(QByteArray(pageSize, '\x5a'));
            }
        }
        // Read after the block above has closed the file and before a controller opens it, so
        // these are exactly the bytes the first start meets.
        const QByteArray damaged = readFile(groupPath());
        {
            DataController controller(groupPath(), oldPath());
            const StoreIntegrity found = waitFor(controller.integrityChecked());
            QVERIFY2(found.isDamage(), qPrintable(u"not found: "_qs + found.detail));
            QVERIFY(found.newlyFound);
            QCOMPARE(found.keptAside, groupPath() + u".corrupt"_qs);
            QCOMPARE(readFile(found.keptAside), damaged);
            // Damage may also be reported with another state. Then no refusal is expected, so the
            // check is made for this state alone.
            if (found.state == StoreIntegrity::State::damaged) {
                ManualClock clock;
                QVERIFY(!BaseSessionTaskCoreDataRepository(controller.context(), clock)
                             .add(sessionTask(u"refused"_qs, "2025-01-01T09:00:00Z", "2025-01-01T09:25:00Z"),
                                  u"1"_qs));
            }
        }
        DataController restarted(groupPath(), oldPath());
        const StoreIntegrity now = waitFor(restarted.integrityChecked());
        // Both results are right: recovered when this start did the rebuilding, sound when the
        // first one had already left a good store.
        QVERIFY2(now.state == StoreIntegrity::State::recovered || now.state == StoreIntegrity::State::sound,
                 qPrintable(now.detail));
        // The second start must not take old damage for new, and a file ending in .corrupt.1 would
        // mean that a second copy was kept.
        QVERIFY(!now.newlyFound);
        QVERIFY(!QFile::exists(groupPath() + u".corrupt.1"_qs));
        ManualClock clock;
        BaseSessionTaskCoreDataRepository repo(restarted.context(), clock);
        const QList<SessionTaskStruct> sessions = repo.getAll();
        // No lower limit is set, because how many sessions survive depends on the page that was
        // hit. The loop below checks that those which do are whole.
        QVERIFY(sessions.size() <= kDamagedStoreSessions);
        const QDateTime first = at("2024-01-01T09:00:00Z");
        for (const SessionTaskStruct& task : sessions) {
            // For s0042 this gives 42, so the name must end in 42 and the start must be 42 days
            // after the first of January, the twelfth of February.
            const int i = task.id.mid(1).toInt();
            QCOMPARE(task.name, QStringLiteral("Writing the chapter on page damage, part %1").arg(i));
            QCOMPARE(task.startDate, first.addDays(i));
            QCOMPARE(task.endDate, first.addDays(i).addSecs(1500));
        }
        QVERIFY(repo.add(sessionTask(u"new"_qs, "2025-01-01T09:00:00Z", "2025-01-01T09:25:00Z"), u"1"_qs));
        QVERIFY(restarted.saveContext());
    }

    void soundStoreIsCheckedWithoutAReport()
    {
        writeStore(groupPath(), u"a"_qs);
        bool reported = false;
        DataController::setLoadFailureReporter([&](const QString&, const QVariantMap&) { reported = true; });
        auto noSink = qScopeGuard([] { DataController::setLoadFailureReporter({}); });
        DataController controller(groupPath(), oldPath());
        // Waits for the check to finish; before that, the absence of a report would prove nothing.
        QCOMPARE(waitFor(controller.integrityChecked()).state, StoreIntegrity::State::sound);
        QCoreApplication::processEvents();
        QVERIFY(!reported);
    }

    void resetsDeleteEverythingInOneTransaction_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("eventDeleteFails");
        QTest::addColumn<QList<int>>("expectedCounts"); // SessionTask, EventStore, EventSourceDB
        // A base reset removes the session and leaves both event tables as they are.
        QTest::newRow("base") << false << false << QList<int>{0, 1, 1};
        QTest::newRow("all") << true << false << QList<int>{0, 0, 0};
        // The delete that fails must bring back the session as well, so all three counts stay at
        // 1.
        QTest::newRow("all, failing half-way") << true << true << QList<int>{1, 1, 1};
    }

    void resetsDeleteEverythingInOneTransaction()
    {
        QFETCH(bool, all);
        QFETCH(bool, eventDeleteFails);
        QFETCH(QList<int>, expectedCounts);
        writeStore(groupPath(), u"a"_qs);
        DataController controller(groupPath(), oldPath());
        Context& main = controller.context();
        QVERIFY(main.change(u"EventStore"_qs, u"INSERT INTO EventStore (localEventId) VALUES ('e')"_qs, {}));
        QVERIFY(main.change(u"EventSourceDB"_qs, u"INSERT INTO EventSourceDB (localEventId) VALUES ('e')"_qs,
                            {}));
        if (eventDeleteFails) {
            // The trigger runs once for each row to be deleted, so it needs the EventStore row
            // inserted above: on an empty table the delete would succeed.
            QVERIFY(main.change(u"EventStore"_qs,
                                u"CREATE TRIGGER refuse BEFORE DELETE ON EventStore "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs,
                                {}));
        }
        // Saved before the reset, so that the rows and the trigger are part of the store and not
        // pending changes of the main context.
        QVERIFY(main.save());

        auto reset = waitFor(all ? controller.resetAllEntity() : controller.resetBaseEntity());
        QCOMPARE(bool(reset), !eventDeleteFails);
        // The inner parentheses keep the commas of the list from being read as further macro
        // arguments.
        QCOMPARE((QList<int>{rowCount(main, u"SessionTask"_qs), rowCount(main, u"EventStore"_qs),
                             rowCount(main, u"EventSourceDB"_qs)}),
                 expectedCounts);
        // Holds after a failed reset too: deletions left pending would otherwise go out with the
        // next save. The context is asked on the worker, where it is used.
        QVERIFY(
            !waitFor(controller.worker().run([&] { return controller.backgroundContext().hasChanges(); })));
    }

    void synchronizeSavesBothContextsWithoutBlocking()
    {
        DataController controller(groupPath(), oldPath());
        ManualClock clock;
        // The session is added on the worker and not saved there, so it is pending until
        // synchronize is called.
        QVERIFY(waitFor(controller.worker().run([&] {
            BaseSessionTaskCoreDataRepository repo(controller.backgroundContext(), clock);
            return repo.add(sessionTask(u"bg"_qs, "2024-01-01T09:00:00Z", "2024-01-01T09:25:00Z"), u"1"_qs)
                .has_value();
        })));
        // Set up before the call, so that the signal cannot be missed. The main context has to
        // announce the session saved by the other one.
        QSignalSpy spy(&controller.context(), &Context::objectsDidChange);
        controller.synchronize();
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(storedIds(controller), QStringList{u"bg"_qs});

        // Now the other way round: the pending change is in the main context, and the same call
        // has to save it.
        QVERIFY(BaseSessionTaskCoreDataRepository(controller.context(), clock)
                    .add(sessionTask(u"main"_qs, "2024-01-02T09:00:00Z", "2024-01-02T09:25:00Z"), u"1"_qs));
        controller.synchronize();
        QTRY_VERIFY(!controller.context().hasChanges());
        QCOMPARE(rowCount(controller.context(), u"SessionTask"_qs), 2);
    }

    void legacyQueries_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<int>("hoursBefore");
        QTest::addColumn<bool>("skipRest");
        QTest::addColumn<QString>("expected"); // empty: none
        // Eight hours back would be 18:00 the day before, and the session called late ended at
        // 23:59, after that. The search stops at midnight of the date given, so it is not found.
        QTest::newRow("02:00 looks back only to midnight")
            << at("2024-01-02T02:00:00Z") << 8 << true << QString();
        // Eight hours back is 12:00, the very moment noon ends, so the lower limit itself is
        // included.
        QTest::newRow("20:00 looks back to 12:00") << at("2024-01-02T20:00:00Z") << 8 << true << u"noon"_qs;
        // Seven hours back is 13:00, an hour after noon ended.
        QTest::newRow("short look-back") << at("2024-01-02T20:00:00Z") << 7 << true << QString();
        // The search covers 21:00 to 23:00 and the break ends at 21:05, inside it; its type alone
        // keeps it out.
        QTest::newRow("break skipped by default") << at("2024-01-02T23:00:00Z") << 2 << true << QString();
        QTest::newRow("break found when asked") << at("2024-01-02T23:00:00Z") << 2 << false << u"rest"_qs;
    }

    void legacyQueries()
    {
        QFETCH(QDateTime, date);
        QFETCH(int, hoursBefore);
        QFETCH(bool, skipRest);
        QFETCH(QString, expected);
        DataController controller(groupPath(), oldPath());
        ManualClock clock(at("2024-01-03T12:00:00Z"));
        BaseSessionTaskCoreDataRepository base(controller.context(), clock);
        QVERIFY(base.add(sessionTask(u"late"_qs, "2024-01-01T23:00:00Z", "2024-01-01T23:59:00Z"), u"1"_qs));
        QVERIFY(base.add(sessionTask(u"noon"_qs, "2024-01-02T11:30:00Z", "2024-01-02T12:00:00Z"), u"1"_qs));
        QVERIFY(base.add(
            sessionTask(u"rest"_qs, "2024-01-02T21:00:00Z", "2024-01-02T21:05:00Z", SessionTaskType::rest),
            u"1"_qs));
        LegacySessionTaskRepository legacy(controller, nullptr, clock);
        const auto found = legacy.getNearestEndSessionFromDate(date, hoursBefore, skipRest);
        QCOMPARE(found ? found->id : QString(), expected);
        // The two repositories are compared with each other and not with a fixed number, so the
        // older one must keep agreeing with the base on the same range.
        QCOMPARE(
            legacy.getTotalFocusSecondTimeBetween(at("2024-01-01T00:00:00Z"), at("2024-01-03T00:00:00Z")),
            base.getTotalFocusSecondTimeBetween(at("2024-01-01T00:00:00Z"), at("2024-01-03T00:00:00Z")));
        QCOMPARE(legacy.findOneSession(u"noon"_qs)->version, std::optional(u"1"_qs));
    }
};

// Written out instead of using a QtTest macro, because the program has a second role: started with
// --open-store and two paths, it opens that store and runs no tests.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--open-store") == 0) {
        DataController::setLoadFailureReporter([](const QString& name, const QVariantMap& properties) {
            // unopenableStoreStopsAndIsLeftAsItWas searches for this wording, so the two must be
            // changed together.
            std::fprintf(stderr, "usage event: %s error=%s\n", qPrintable(name),
                         qPrintable(properties.value(u"error"_qs).toString()));
            // Pushes the line out before the fatal stop that may follow at once, which would lose
            // any text still held in a buffer.
            std::fflush(stderr);
        });
        // Building the controller is the whole job. The return below is reached when the store did
        // open, and tells the parent so with exit code 0.
        DataController controller(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        return 0;
    }
    TestDataController test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_data_controller.moc"
