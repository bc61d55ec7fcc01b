/*
 * Checks how contexts on one store keep, save, drop and announce changes, and how a StoreWorker
 * runs jobs on a thread of its own. A fresh store file is opened before each test, and a test then
 * puts contexts, a worker or a second store on it. Work on the worker's context goes through
 * worker.run, and waiting for an empty job there proves that what was queued earlier has been
 * handled. Notifications for the test thread need its event loop, so such tests use QTRY macros or
 * qWait before they count.
 */
#include "StoreFixture.h"

#include "platform/objectstore/ObservableFetchRequest.h"
#include "platform/objectstore/StoreWorker.h"
#include "platform/objectstore/StoredValue.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <sqlite3.h>

using namespace kairu;
using namespace kairu::test;

namespace {

// The row type of the observed fetches below. fromRow reads by position, so its indexes must
// follow the order of fetchColumns; the comparison lets QCOMPARE check whole result lists.
struct Item
{
    QString id;
    QString name;

    static QStringList fetchColumns() { return {QStringLiteral("id"), QStringLiteral("name")}; }
    static Item fromRow(const QSqlQuery& row) { return {row.value(0).toString(), row.value(1).toString()}; }
    friend bool operator==(const Item&, const Item&) = default;
};

// Blocks without running this thread's event loop, so signals queued for the test thread stay
// undelivered until a later qWait or QTRY macro.
template <class T> T waitFor(QFuture<T> future)
{
    future.waitForFinished();
    return future.result();
}

} // namespace

class TestContext : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row, so no rows carry
    // over from one case to the next.
    void init()
    {
        m_temporary = std::make_unique<QTemporaryDir>();
        QVERIFY(m_temporary->isValid());
        m_store = openStore(m_temporary->filePath(QStringLiteral("Kairu.sqlite")));
    }

    void cleanup() { m_store.reset(); }

    // A connection keeps little of what it read: one look through a large store is not carried in
    // memory for as long as the app runs (SQLite's default would keep 2 MB of it).
    void readingALargeStoreKeepsAboutAMegabyte()
    {
        // 1500 names of 4000 characters are 6,000,000 bytes, far more than the limit checked at
        // the end, so a cache that kept all it read would fail.
        constexpr int rows = 1500;
        const QString name(4000, u'x'); // a page of the store each, some 6 MB in all
        Context writer(m_store);
        for (int i = 0; i < rows; ++i)
            QVERIFY(insertItem(writer, QString::number(i), name));
        QVERIFY(writer.save());
        Context reader(m_store);
        QCOMPARE(itemIds(reader).size(), rows); // read through the id index alone
        // The count covers the whole process. The writer is idle from here on and the reader has
        // already loaded the schema for its first query, so the difference comes from the large
        // read.
        const sqlite3_int64 before = sqlite3_memory_used();
        qint64 characters = 0;
        // Adding up the lengths makes SQLite visit each row in the table, which the id index could
        // not answer; the sum of 6,000,000 then proves that the read took place.
        QVERIFY(reader.select(QStringLiteral("SELECT sum(length(name)) FROM Item"), {},
                              [&](const QSqlQuery& row) { characters = row.value(0).toLongLong(); }));
        QCOMPARE(characters, qint64(rows) * name.size());
        const sqlite3_int64 kept = sqlite3_memory_used() - before;
        // The limit is 1,572,864 bytes: above the megabyte or so that may stay, below SQLite's
        // default cache of 2 MB.
        QVERIFY2(kept < 1536 * 1024, qPrintable(QString::number(kept)));
    }

    void pendingChangesStayInTheirContextUntilSaved()
    {
        Context writer(m_store);
        Context reader(m_store);
        QVERIFY(!writer.hasChanges());
        QVERIFY(insertItem(writer, QStringLiteral("a")));
        QVERIFY(writer.hasChanges());
        QCOMPARE(itemIds(writer), QStringList{QStringLiteral("a")});
        // The two contexts must not share uncommitted data: the writer sees its own row while the
        // reader still gets the last saved state.
        QCOMPARE(itemIds(reader), QStringList{});
        QVERIFY(writer.save());
        QVERIFY(!writer.hasChanges());
        // This also needs the reader's earlier select to have ended its read; one left open would
        // hide the new row or hold up the save.
        QCOMPARE(itemIds(reader), QStringList{QStringLiteral("a")});
    }

    void rollbackDropsPendingChanges()
    {
        Context context(m_store);
        QVERIFY(insertItem(context, QStringLiteral("kept")));
        QVERIFY(context.save());
        QVERIFY(insertItem(context, QStringLiteral("dropped")));
        // Deleting a saved row next to a new insert makes the rollback work both ways: it has to
        // bring one row back and drop the other.
        QVERIFY(context.change(QStringLiteral("Item"), QStringLiteral("DELETE FROM Item WHERE id = ?"),
                               {QStringLiteral("kept")}));
        context.rollback();
        QVERIFY(!context.hasChanges());
        QCOMPARE(itemIds(context), QStringList{QStringLiteral("kept")});
    }

    void destroyedContextDropsChangesAndFreesTheStore()
    {
        {
            // Leaving the scope destroys the context with its insert still pending. Had its
            // transaction stayed open, the insert below would wait for the write lock and be
            // refused as busy.
            Context abandoned(m_store);
            QVERIFY(insertItem(abandoned, QStringLiteral("never saved")));
        }
        Context context(m_store);
        QVERIFY(insertItem(context, QStringLiteral("saved")));
        QVERIFY(context.save());
        QCOMPARE(itemIds(context), QStringList{QStringLiteral("saved")});
    }

    void brokenConstraintKeepsTheOtherChanges()
    {
        Context context(m_store);
        QVERIFY(insertItem(context, QStringLiteral("a")));
        // The unique index refuses the second "a". Just that statement is undone; the transaction
        // with the first row stays open, so "b" can join it and both are saved together.
        auto duplicate = insertItem(context, QStringLiteral("a"));
        QVERIFY(!duplicate);
        QCOMPARE(duplicate.error().kind, StoreError::Kind::constraint);
        QVERIFY(context.hasChanges());
        QVERIFY(insertItem(context, QStringLiteral("b")));
        QVERIFY(context.save());
        // A second context shows what was really committed, not what the first one merely holds.
        Context other(m_store);
        QCOMPARE(itemIds(other), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    // Values bound through SQLite's C API are stored exactly as Qt Sql stores the same values.
    void boundChangeStoresWhatChangeStores_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("at");
        // The time ends in 123 milliseconds, so a path that cut dates to whole seconds would show
        // up.
        QTest::newRow("plain text, a date")
            << QStringLiteral("Write") << QDateTime::fromMSecsSinceEpoch(1'714'554'000'123, Qt::UTC);
        QTest::newRow("empty text") << QStringLiteral("") << QDateTime();
        QTest::newRow("null text is empty, not NULL") << QString() << QDateTime();
        // The text needs two, three and four byte UTF-8 sequences and a surrogate pair, and the
        // date lies one millisecond before the epoch, so its sign matters.
        QTest::newRow("beyond ASCII")
            << QStringLiteral("Écrire 📝 ß") << QDateTime::fromMSecsSinceEpoch(-1, Qt::UTC);
        // Short ASCII text takes a path of its own: its bounds, and text that leaves ASCII at the last unit.
        QTest::newRow("ASCII, 128 units") << QString(128, u'a') << QDateTime();
        QTest::newRow("ASCII, 129 units") << QString(129, u'b') << QDateTime();
        // This is 128 UTF-16 units but 129 bytes of UTF-8, as é takes two. A length check alone
        // would take it for short ASCII text.
        QTest::newRow("127 ASCII units, then beyond") << QString(127, u'c') + u'é' << QDateTime();
    }

    // Stores the same values twice, once through change and once through changeBound, then
    // compares type and content of both rows. Only the ids differ, and they are left out of the
    // comparison.
    void boundChangeStoresWhatChangeStores()
    {
        QFETCH(QString, name);
        QFETCH(QDateTime, at);
        Context context(m_store);
        const QString sql = QStringLiteral("INSERT INTO Item (id, name, at) VALUES (?, ?, ?)");
        QVERIFY(context.change(QStringLiteral("Item"), sql,
                               {QStringLiteral("qt"), toStoredText(name), toStoredDate(at)}));
        QVERIFY(context.changeBound(QStringLiteral("Item"), sql, [&](NativeStatement& row) {
            row.bindText(0, QStringLiteral("native"));
            row.bindText(1, name);
            row.bindDate(2, at);
        }));
        QVERIFY(context.save());
        QStringList stored;
        // Descending ids put "qt" before "native", so stored[0] is the row written through Qt Sql.
        // typeof and quote show the storage class and the exact value, which a conversion to
        // QString could hide.
        QVERIFY(context.select(
            QStringLiteral("SELECT typeof(name), name, typeof(at), quote(at) FROM Item ORDER BY id DESC"), {},
            [&](const QSqlQuery& row) {
                stored << QStringList{row.value(0).toString(), row.value(1).toString(),
                                      row.value(2).toString(), row.value(3).toString()}
                              .join(u'|');
            }));
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[1], stored[0]);
        // Two equal rows could both hold NULL; this demands real text, also for the null QString.
        QVERIFY(stored[0].startsWith(QLatin1StringView("text|")));
        QStringList read;
        QVERIFY(context.selectBound(
            QStringLiteral("SELECT name FROM Item WHERE id = ?"),
            [](NativeStatement& query) { query.bindText(0, QStringLiteral("native")); },
            [&](const NativeStatement& row) {
                read << row.text(0);
                // Inside a lambda a failed QCOMPARE returns from the lambda alone, but Qt Test
                // still records the failure.
                QCOMPARE(row.utf8(0).toByteArray(), name.toUtf8());
            }));
        QCOMPARE(read, QStringList{name.isNull() ? QStringLiteral("") : name});
        // Bound text compares equal to the same text stored through Qt Sql.
        int matched = 0;
        // In SQL nothing equals NULL and a blob differs from text, so a name bound as either would
        // match no row. The null QString must therefore be bound as empty text here too.
        QVERIFY(context.selectBound(
            QStringLiteral("SELECT id FROM Item WHERE name = ? AND id = 'qt'"),
            [&](NativeStatement& query) { query.bindText(0, name); },
            [&](const NativeStatement&) { ++matched; }));
        QCOMPARE(matched, 1);
    }

    void boundChangeReportsBrokenConstraintsAndInjectedFaults()
    {
        auto faults = std::make_shared<FaultInjector>();
        // A second store on the same file carries the fault injector; the one opened by init stays
        // without faults.
        auto store =
            ObjectStore::open(m_store->path(), itemSchema(), {std::chrono::milliseconds(5000), faults});
        QVERIFY(store);
        Context context(*store);
        const auto insert = [&context](const QString& id) {
            return context.changeBound(QStringLiteral("Item"),
                                       QStringLiteral("INSERT INTO Item (id) VALUES (?)"),
                                       [&id](NativeStatement& row) { row.bindText(0, id); });
        };
        // The result equals 1 only when it holds a value, so this checks success and the row count
        // at once.
        QCOMPARE(insert(QStringLiteral("a")), 1);
        auto duplicate = insert(QStringLiteral("a"));
        QVERIFY(!duplicate);
        QCOMPARE(duplicate.error().kind, StoreError::Kind::constraint);
        QVERIFY(context.hasChanges());
        // 13 is SQLite's code for a full disk, SQLITE_FULL.
        const StoreError full{StoreError::Kind::failed, QStringLiteral("disk full"), 13};
        // Counting starts at 1, so the very next operation fails. The true makes the fault take
        // the open transaction with it, unlike the broken constraint above, which left it open.
        faults->failAt(1, {full, true});
        auto failed = insert(QStringLiteral("b"));
        QVERIFY(!failed);
        QCOMPARE(failed.error().kind, StoreError::Kind::failed);
        // SQLite gave up the transaction: the first row went with it, and the context knows.
        QVERIFY(!context.hasChanges());
        faults->disarm();
        // Neither "a" nor "b" is left, so the insert of "c" has to begin a new transaction.
        QCOMPARE(itemIds(context), QStringList{});
        QCOMPARE(insert(QStringLiteral("c")), 1);
        QVERIFY(context.save());
        QCOMPARE(itemIds(context), QStringList{QStringLiteral("c")});
    }

    void writerWaitingTooLongGetsBusy()
    {
        // Holder and waiter share this thread, so the holder cannot save while the waiter waits.
        // Only the time limit ends the wait, and 50 ms keeps the test short.
        auto store = ObjectStore::open(m_store->path(), itemSchema(), {std::chrono::milliseconds(50)});
        QVERIFY(store);
        Context holder(*store);
        Context waiter(*store);
        QVERIFY(insertItem(holder, QStringLiteral("a")));
        auto refused = insertItem(waiter, QStringLiteral("b"));
        QVERIFY(!refused);
        QCOMPARE(refused.error().kind, StoreError::Kind::busy);
        // The refused change must leave nothing half begun, or the same context could not try
        // again once the holder has saved.
        QVERIFY(!waiter.hasChanges());
        QVERIFY(holder.save());
        QVERIFY(insertItem(waiter, QStringLiteral("b")));
        QVERIFY(waiter.save());
    }

    void observersAreToldOncePerSave_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QStringList>("expectedEntities"); // empty: no notification
        QTest::newRow("two inserts") << QStringList{u"INSERT INTO Item (id) VALUES ('a')"_qs,
                                                    u"INSERT INTO Item (id) VALUES ('b')"_qs}
                                     << QStringList{u"Item"_qs};
        // The lists are compared exactly, so the entities must arrive in the order of the
        // statements, Tag first.
        QTest::newRow("two entities")
            << QStringList{u"INSERT INTO Tag VALUES ('x')"_qs, u"INSERT INTO Item (id) VALUES ('a')"_qs}
            << QStringList{u"Tag"_qs, u"Item"_qs};
        QTest::newRow("nothing pending") << QStringList{} << QStringList{};
        // The statement succeeds but deletes nothing, so the save has nothing to tell.
        QTest::newRow("change of no row")
            << QStringList{u"DELETE FROM Item WHERE id = 'none'"_qs} << QStringList{};
    }

    void observersAreToldOncePerSave()
    {
        QFETCH(QStringList, statements);
        QFETCH(QStringList, expectedEntities);
        StoreWorker worker(m_store);
        Context main(m_store);
        QSignalSpy mainSpy(&main, &Context::objectsDidChange);
        std::atomic<int> backgroundCount{0};
        // A direct connection runs the lambda in the thread that emits, here the worker's, without
        // needing an event loop on the test thread. That is why the counter is atomic.
        QObject::connect(
            &worker.context(), &Context::objectsDidChange, worker.context().thread(),
            [&] { ++backgroundCount; }, Qt::DirectConnection);

        for (const QString& sql : statements) {
            // Changes are announced under the entity passed in, not one parsed from the SQL, so it
            // must match the table in the statement.
            const QString entity = sql.contains(u"Tag"_qs) ? u"Tag"_qs : u"Item"_qs;
            QVERIFY(main.change(entity, sql, {}));
        }
        QVERIFY(main.save());
        const int expected = expectedEntities.isEmpty() ? 0 : 1;
        // The saving context is told at once, the other one through its own queue.
        QCOMPARE(mainSpy.count(), expected);
        if (expected)
            QCOMPARE(mainSpy.at(0).at(0).toStringList(), expectedEntities);
        waitFor(worker.run([] { return 0; })); // the notification was queued before this job
        QCOMPARE(backgroundCount.load(), expected);
        // Delivers what is queued for this thread. If the save were also sent back to the context
        // that made it, the count would now be 2.
        QTest::qWait(0);
        QCOMPARE(mainSpy.count(), expected);
    }

    // A save tells which rows its writers named, to its own observers and to the other contexts'; a
    // statement that names no row leaves the entity's rows unknown, and rolled back changes are not told.
    void savesTellTheRowsTheirWritersNamed_data()
    {
        QTest::addColumn<QStringList>("statements"); // "insert a", "update a", "unnamed", "rollback"
        QTest::addColumn<QStringList>("inserted");
        QTest::addColumn<QStringList>("changed");
        QTest::addColumn<bool>("unknown");
        QTest::newRow("insert") << QStringList{u"insert a"_qs} << QStringList{u"a"_qs} << QStringList()
                                << false;
        QTest::newRow("update") << QStringList{u"insert a"_qs, u"save"_qs, u"update a"_qs} << QStringList()
                                << QStringList{u"a"_qs} << false;
        // Within one save the insert wins: observers did not know the row before, so it is told as
        // inserted, not as changed.
        QTest::newRow("inserted, then updated")
            << QStringList{u"insert a"_qs, u"update a"_qs} << QStringList{u"a"_qs} << QStringList() << false;
        QTest::newRow("two rows") << QStringList{u"insert a"_qs, u"save"_qs, u"update a"_qs, u"insert b"_qs}
                                  << QStringList{u"b"_qs} << QStringList{u"a"_qs} << false;
        // The unnamed update outweighs the named insert: once one statement leaves its rows open,
        // the whole entity is unknown.
        QTest::newRow("one statement naming no row")
            << QStringList{u"insert a"_qs, u"unnamed"_qs} << QStringList() << QStringList() << true;
        QTest::newRow("after a rollback") << QStringList{u"insert r"_qs, u"rollback"_qs, u"insert a"_qs}
                                          << QStringList{u"a"_qs} << QStringList() << false;
        // The update names the id "none" but matches no row, so naming a row is not enough to have
        // it told.
        QTest::newRow("named change of no row") << QStringList{u"insert a"_qs, u"save"_qs, u"update none"_qs}
                                                << QStringList() << QStringList() << false;
    }
    // Plays the statements on the main context and checks what the last save tells. An earlier
    // "save" step only sets up stored rows, and its notifications are thrown away.
    void savesTellTheRowsTheirWritersNamed()
    {
        QFETCH(QStringList, statements);
        QFETCH(QStringList, inserted);
        QFETCH(QStringList, changed);
        QFETCH(bool, unknown);
        StoreWorker worker(m_store);
        Context main(m_store);
        QList<ObjectChanges> toldMain;
        // Filled on the worker's thread without a lock. The test thread touches it only after
        // waiting for an empty job, by which time the append is done.
        QList<ObjectChanges> toldWorker;
        QObject::connect(&main, &Context::objectRowsDidChange,
                         [&toldMain](const ObjectChanges& changes) { toldMain << changes; });
        QObject::connect(
            &worker.context(), &Context::objectRowsDidChange, worker.context().thread(),
            [&toldWorker](const ObjectChanges& changes) { toldWorker << changes; }, Qt::DirectConnection);
        for (const QString& statement : statements) {
            // Takes what follows the first space: "insert a" gives "a", and "save" gives an empty
            // id that is not used.
            const QString id = statement.section(u' ', 1);
            if (statement == u"save") {
                QVERIFY(main.save());
                // Without this wait the worker's notification could arrive after the lists are
                // cleared and be counted for the last save.
                waitFor(worker.run([] { return 0; }));
                toldMain.clear();
                toldWorker.clear();
            } else if (statement == u"rollback") {
                main.rollback();
            } else if (statement == u"unnamed") {
                QVERIFY(main.change(u"Item"_qs, u"UPDATE Item SET name = 'x'"_qs, {}));
            } else if (statement.startsWith(u"insert")) {
                QVERIFY(main.change(u"Item"_qs, u"INSERT INTO Item (id) VALUES (?)"_qs, {id},
                                    ObjectChange{ObjectChangeKind::inserted, id}));
            } else {
                QVERIFY(main.change(u"Item"_qs, u"UPDATE Item SET name = 'y' WHERE id = ?"_qs, {id},
                                    ObjectChange{ObjectChangeKind::changed, id}));
            }
        }
        QVERIFY(main.save());
        waitFor(worker.run([] { return 0; })); // the notification was queued before this job
        const bool told = unknown || !inserted.isEmpty() || !changed.isEmpty();
        QCOMPARE(toldMain.size(), told ? 1 : 0);
        QCOMPARE(toldWorker.size(), told ? 1 : 0);
        if (!told)
            return;
        QVERIFY(toldMain.first() == toldWorker.first());
        const ObjectChanges& changes = toldMain.first();
        QVERIFY(changes.contains(u"Item"_qs));
        QVERIFY(!changes.contains(u"Tag"_qs));
        const QHash<QString, ObjectChangeKind>* rows = changes.rows(u"Item"_qs);
        // A null pointer means that the rows are unknown, which differs from an entity that is not
        // contained at all.
        QCOMPARE(rows == nullptr, unknown);
        if (unknown)
            return;
        QHash<QString, ObjectChangeKind> expected;
        for (const QString& id : inserted)
            expected.insert(id, ObjectChangeKind::inserted);
        for (const QString& id : changed)
            expected.insert(id, ObjectChangeKind::changed);
        QCOMPARE(*rows, expected);
    }

    void backgroundWriteIsSeenByMainOnlyAfterSave()
    {
        StoreWorker worker(m_store);
        Context main(m_store);
        QSignalSpy spy(&main, &Context::objectsDidChange);
        // The worker's context is used inside jobs, so its insert, its reads and its save all run
        // on the worker's thread.
        auto added = waitFor(worker.run([&] { return insertItem(worker.context(), QStringLiteral("bg")); }));
        QVERIFY(added);
        QCOMPARE(waitFor(worker.run([&] { return itemIds(worker.context()); })), QStringList{u"bg"_qs});
        QCOMPARE(itemIds(main), QStringList{});
        QVERIFY(waitFor(worker.run([&] { return worker.context().save(); })));
        QCOMPARE(itemIds(main), QStringList{u"bg"_qs});
        // The notification waits in this thread's event queue, which waitFor does not run;
        // QTRY_COMPARE does.
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toStringList(), QStringList{u"Item"_qs});
    }

    void workerRunsJobsInOrderAndNestedJobsInline()
    {
        StoreWorker worker(m_store);
        // Needs no lock: the worker runs the jobs one at a time, and the list is read only after
        // the nested job, queued last, has finished.
        QList<int> order;
        QList<QFuture<int>> futures;
        for (int i = 0; i < 20; ++i)
            futures << worker.run([&order, i] {
                order << i;
                return i;
            });
        auto nested = worker.run([&] {
            // Already on the worker: runs at once instead of waiting behind itself.
            auto inner = worker.context().perform([] { return 42; });
            // Asks whether the inner job is finished instead of waiting for it, since waiting on
            // the worker for its own queue would block forever. A queued inner job shows as -1.
            return inner.isFinished() ? inner.result() : -1;
        });
        QCOMPARE(waitFor(nested), 42);
        QList<int> expected;
        for (int i = 0; i < 20; ++i) {
            expected << i;
            QCOMPARE(futures.at(i).result(), i);
        }
        QCOMPARE(order, expected);
    }

    void continuationRunsOnTheCallersThread()
    {
        StoreWorker worker(m_store);
        QObject receiver;
        QThread* ranOn = nullptr;
        bool done = false;
        // The continuation is tied to receiver, which lives on the test thread, so it runs there
        // once QTRY_VERIFY turns the event loop. Both flags thus stay on one thread.
        worker.run([&] { return itemCount(worker.context()); }).then(&receiver, [&](int count) {
            ranOn = QThread::currentThread();
            // itemCount gives -1 for a failed query, so a failure leaves done false and the test
            // times out.
            done = count == 0;
        });
        QTRY_VERIFY(done);
        QCOMPARE(ranOn, QThread::currentThread());
    }

    void guiSaveDuringLongBatchWaitsForOneChunk()
    {
        constexpr int chunks = 400;
        constexpr int rowsPerChunk = 50;
        StoreWorker worker(m_store);
        std::atomic<int> committed{0};
        // The worker only notes a failure; the test thread checks it after the batch.
        std::atomic<bool> failed{false};
        auto batch = worker.run([&] {
            Context& context = worker.context();
            for (int chunk = 0; chunk < chunks; ++chunk) {
                for (int row = 0; row < rowsPerChunk; ++row) {
                    if (!insertItem(context, QStringLiteral("bg-%1-%2").arg(chunk).arg(row)))
                        failed = true;
                }
                if (!context.save())
                    failed = true;
                // Counts failed chunks too, so the loop below that waits for two of them ends even
                // when saves fail.
                ++committed;
            }
        });
        // Two finished chunks show that the batch is well under way, so the insert below really
        // competes with it for the store.
        while (committed.load() < 2)
            QThread::yieldCurrentThread();

        Context main(m_store);
        const int before = committed.load();
        QElapsedTimer timer;
        timer.start();
        QVERIFY(insertItem(main, QStringLiteral("gui")));
        QVERIFY(main.save());
        const qint64 waited = timer.elapsed();
        const int after = committed.load();
        batch.waitForFinished();

        QVERIFY(!failed);
        qInfo("GUI save waited %lld ms while the worker committed %d of %d chunks", waited, after - before,
              chunks);
        // The GUI thread got the store between two chunks, not after the whole batch. The bound is loose
        // because a loaded machine may deschedule the GUI thread for a while; starvation shows as ~all
        // chunks.
        QVERIFY2(after - before < chunks / 2,
                 qPrintable(QStringLiteral("%1 chunks passed first").arg(after - before)));
        // 400 chunks of 50 rows and the one from the GUI make 20,001, so neither writer lost a
        // row.
        QCOMPARE(itemCount(main), chunks * rowsPerChunk + 1);
    }

    void observedFetchFollowsSaves()
    {
        Context main(m_store);
        QVERIFY(insertItem(main, u"1"_qs, u"Deep work"_qs));
        QVERIFY(insertItem(main, u"2"_qs, u"email"_qs));
        QVERIFY(main.save());
        // "WORK" finds "Deep work" whatever the case, but not "email", so the request starts with
        // one of the two rows.
        ObservableFetchRequest<Item> request(main, u"Item"_qs, {SortDescriptor{u"id"_qs, true}},
                                             Predicate{u"unicode_contains(name, ?)"_qs, {u"WORK"_qs}});
        QCOMPARE(request.fetchedResults(), (QList<Item>{{u"1"_qs, u"Deep work"_qs}}));
        QSignalSpy spy(&request, &FetchObserver::fetchedResultsChanged);

        StoreWorker worker(m_store);
        auto save = [&](const QString& entity, const QString& sql, const QVariantList& arguments) {
            return waitFor(worker.run([&] {
                Context& context = worker.context();
                // Change and save share one job, so no other job can come between them. and_then
                // skips the save when the change failed and hands its error on to the caller.
                return context.change(entity, sql, arguments).and_then([&](int) { return context.save(); });
            }));
        };
        QVERIFY(save(u"Item"_qs, u"INSERT INTO Item (id, name) VALUES (?, ?)"_qs, {u"3"_qs, u"Homework"_qs}));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(request.fetchedResults(),
                 (QList<Item>{{u"1"_qs, u"Deep work"_qs}, {u"3"_qs, u"Homework"_qs}}));

        // Saves that leave the fetched rows as they were publish nothing.
        QVERIFY(save(u"Item"_qs, u"INSERT INTO Item (id, name) VALUES (?, ?)"_qs, {u"4"_qs, u"reading"_qs}));
        QVERIFY(save(u"Tag"_qs, u"INSERT INTO Tag VALUES (?)"_qs, {u"x"_qs}));
        // The empty job lets the worker finish what it had queued, and qWait then delivers what it
        // sent here. Only after both does an unchanged count mean that nothing was published.
        waitFor(worker.run([] { return 0; }));
        QTest::qWait(0);
        QCOMPARE(spy.count(), 1);

        QVERIFY(main.change(u"Item"_qs, u"DELETE FROM Item"_qs, {}));
        QVERIFY(main.save());
        // No waiting is needed: the saving context tells its observers at once, so the request has
        // fetched again before save returns.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(request.fetchedResults(), QList<Item>{});
    }

    void failingObservedFetchStartsEmpty()
    {
        Context main(m_store);
        QVERIFY(insertItem(main, u"1"_qs));
        QVERIFY(main.save());
        // Must come before the request, whose constructor already fetches. Qt Test also fails the
        // test if the expected warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Failed to fetch data: "_qs));
        ObservableFetchRequest<Item> request(main, u"NoSuchEntity"_qs, {});
        QCOMPARE(request.fetchedResults(), QList<Item>{});
    }

private:
    // Declared before the store so that it is destroyed after it; between tests, cleanup releases
    // the store before init replaces the directory.
    std::unique_ptr<QTemporaryDir> m_temporary;
    std::shared_ptr<ObjectStore> m_store;
};

// Supplies a QCoreApplication, enough for the queued signals and continuations here, without
// needing a display.
QTEST_GUILESS_MAIN(TestContext)
#include "test_context.moc"
