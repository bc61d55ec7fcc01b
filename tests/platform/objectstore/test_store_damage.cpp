// Store files under damage: a page overwritten or the file cut mid-page is found by the quick check, kept
// aside byte for byte, written no more, and rebuilt from what can be read; a store of a newer schema or an
// empty file not made by us is refused before anything is written; everything made is private.
#include "StoreDamage.h"
#include "StoreFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Long names and this many rows spread the table over several leaf pages, so losing one page still
// leaves rows to recover and to count.
constexpr int kItems = 600;

// The number is padded to four digits, so 7 gives "item-0007". It starts at offset 5, which the
// recovery test relies on to turn an id back into its number.
QString itemId(int i)
{
    return QStringLiteral("item-%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Depends on the number alone, so the name a recovered row should have can be worked out again
// from its id.
QString itemName(int i)
{
    return QStringLiteral("a session name long enough to fill pages quickly, number %1").arg(i);
}

// kItems rows, written and closed cleanly.
void writeItems(const QString& path)
{
    Context context(openStore(path));
    for (int i = 0; i < kItems; ++i) {
        // A QVERIFY here would only return from this helper and let the test go on with a
        // half-filled store; qFatal ends the run.
        if (!insertItem(context, itemId(i), itemName(i)))
            qFatal("cannot write the test rows");
    }
    if (!context.save())
        qFatal("cannot save the test rows");
}

// A failed select comes back as a single "unreadable" entry holding the error text, not as an
// empty map that would pass for a store without rows.
QMap<QString, QString> items(Context& context)
{
    QMap<QString, QString> rows;
    auto done = context.select(QStringLiteral("SELECT id, name FROM Item"), {}, [&](const QSqlQuery& row) {
        rows.insert(row.value(0).toString(), row.value(1).toString());
    });
    return done ? rows : QMap<QString, QString>{{QStringLiteral("unreadable"), done.error().message}};
}

// SQLite answers with the one row "ok" for a sound file and with a row for each problem otherwise.
// A later row replaces an earlier one, and with no row at all the result stays empty, so neither
// case can be taken for "ok".
QString quickCheck(Context& context)
{
    QString result;
    context.select(QStringLiteral("PRAGMA quick_check"), {},
                   [&](const QSqlQuery& row) { result = row.value(0).toString(); });
    return result;
}

// Child mode: opens the store, says so, and waits to be killed.
int holdOpen(const QString& path)
{
    auto store = ObjectStore::open(path, itemSchema());
    // Leaving before anything is printed makes the parent's wait for output fail.
    if (!store)
        return 2;
    std::printf("open\n");
    // Standard output is a pipe here and therefore buffered; without the flush the line would stay
    // in this process and the parent would wait until its timeout.
    std::fflush(stdout);
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    // The parent writes nothing, so this blocks with the store still open until the kill.
    in.readLine();
    return 0;
}

// A process that has the store open dies without closing it.
void killWhileOpen(const QString& path)
{
    QProcess child;
    // Runs this same test program again; main sends the flag to holdOpen.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-open"), path});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(60'000));
    // Only after this line is it certain that the child has the store open, so the kill can't come
    // too early.
    QCOMPARE(child.readLine(), QByteArray("open\n"));
    child.kill();
    // The dead process must be gone, and its file locks with it, before the caller opens the store
    // again.
    QVERIFY(child.waitForFinished(60'000));
}

QByteArray journalModeBytes(const QString& path)
{
    return readFile(path).mid(18, 2); // the file format's read and write versions: 1 rollback, 2 WAL
}

} // namespace

// Each test gets its own temporary directory. The store lies in a subfolder that doesn't exist at
// first: opening a store makes it, while tests that place a file there by hand must call mkpath
// themselves.
class TestStoreDamage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString storePath() const { return m_dir->filePath(QStringLiteral("group/Kairu.sqlite")); }

private Q_SLOTS:
    // Runs before every test and every data row, so no row meets a store or a .corrupt copy left
    // by another. Assigning the new directory destroys the previous one together with its files.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // Pairs each damage with the moment it has to be noticed. After a clean close an overwritten
    // page stays unnoticed until checkIntegrity runs; after a crash the opening itself must find
    // it.
    void damageIsFoundKeptAsideAndRecovered_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<bool>("afterUncleanShutdown");
        QTest::addColumn<bool>("foundAtOpening"); // else by the check that runs after opening
        QTest::newRow("index page overwritten") << Damage::indexPage << false << false;
        QTest::newRow("table page overwritten") << Damage::tablePage << false << false;
        QTest::newRow("index page overwritten, then a crash") << Damage::indexPage << true << true;
        QTest::newRow("table page overwritten, then a crash") << Damage::tablePage << true << true;
        // Shorter than its header says: the schema no longer reads, so opening finds it whatever happened.
        QTest::newRow("cut mid-page") << Damage::truncatedMidPage << false << true;
    }

    void damageIsFoundKeptAsideAndRecovered()
    {
        QFETCH(Damage, damage);
        QFETCH(bool, afterUncleanShutdown);
        QFETCH(bool, foundAtOpening);
        const QString path = storePath();
        writeItems(path);
        // Must be read while the file is still sound; the number of leaves later gives the rows
        // expected on a page.
        const Pages tablePages = pagesOf(path, QStringLiteral("Item"));
        const QByteArray damaged =
            damageStore(path, damage, QStringLiteral("Item"), QStringLiteral("Item_id"));
        // The child opens a store that is already damaged. The last close was clean, so it doesn't
        // notice and reports "open" as usual; only the opening after the kill has a reason to
        // check.
        if (afterUncleanShutdown)
            killWhileOpen(path);

        StoreIntegrity found; // where the damage was found
        std::shared_ptr<ObjectStore> store;
        if (foundAtOpening) {
            store = openStore(path); // found and rebuilt before opening returned
            found = store->integrity();
        } else {
            {
                // The inner block closes the store and its context before the next openStore,
                // which makes that one a new start and not a second opening beside this one.
                auto opened = openStore(path);
                QCOMPARE(opened->integrity().state, StoreIntegrity::State::unchecked);
                found = opened->checkIntegrity();
                QCOMPARE(found.state, StoreIntegrity::State::damaged);
                Context context(opened);
                // Once the check has found damage, the same open store must turn writes away, with
                // the damage as the reason.
                const auto refused = insertItem(context, QStringLiteral("after the damage"));
                QVERIFY(!refused);
                QCOMPARE(refused.error().kind, StoreError::Kind::damaged);
                QCOMPARE(opened->checkIntegrity().state, StoreIntegrity::State::damaged); // checked once
            }
            store = openStore(path); // the next start rebuilds it
            const StoreIntegrity rebuilt = store->integrity();
            QCOMPARE(rebuilt.state, StoreIntegrity::State::recovered);
            QVERIFY(!rebuilt.newlyFound); // reported by the start that found it
            QVERIFY(rebuilt.keptAside.isEmpty());
            // The check that found the damage knows its detail and the copy kept aside, but the
            // row count exists only after the rebuild. Joined here, both paths can share the
            // checks below.
            found.recoveredRows = rebuilt.recoveredRows;
        }
        QVERIFY(found.newlyFound);
        QVERIFY(!found.detail.isEmpty());
        QCOMPARE(found.keptAside, path + QStringLiteral(".corrupt"));
        QCOMPARE(readFile(found.keptAside), damaged);
        QCOMPARE(fileMode(found.keptAside), 0600);
        QCOMPARE(store->integrity().state, StoreIntegrity::State::recovered);
        // On the path through checkIntegrity the same damage is met twice, by the check and by the
        // next start, yet only one copy may be left.
        QVERIFY(!QFile::exists(path + QStringLiteral(".corrupt.1")));

        Context context(store);
        QCOMPARE(quickCheck(context), QStringLiteral("ok"));
        const QMap<QString, QString> rows = items(context);
        QCOMPARE(found.recoveredRows, rows.size());
        // "item-0042" without its first five characters is 42, so its name must be itemName(42); a
        // row rebuilt with another row's name fails here.
        for (auto it = rows.begin(); it != rows.end(); ++it)
            QCOMPARE(it.value(), itemName(it.key().mid(5).toInt()));
        if (damage == Damage::indexPage) {
            QCOMPARE(rows.size(), kItems); // every row still reads through its table
        } else {
            // An average, so two pages' worth of loss is allowed. With 20 leaves it is 600 / 20 =
            // 30, and 540 to 599 rows pass; all 600 would mean that the damage never reached the
            // table.
            const int perPage = kItems / int(tablePages.leaves.size());
            QVERIFY2(rows.size() >= kItems - 2 * perPage && rows.size() < kItems,
                     qPrintable(QStringLiteral("%1 of %2 rows, about %3 on a page")
                                    .arg(rows.size())
                                    .arg(kItems)
                                    .arg(perPage)));
        }
        QVERIFY(insertItem(context, QStringLiteral("after the repair")));
        QVERIFY(context.save());
        QCOMPARE(fileMode(path), 0600);
    }

    void soundStoreIsCheckedOnceAndTakesWrites()
    {
        writeItems(storePath());
        auto store = openStore(storePath());
        auto alsoOpen = openStore(storePath()); // as another process would: no reason to check at opening
        QCOMPARE(alsoOpen->integrity().state, StoreIntegrity::State::unchecked);
        QCOMPARE(store->checkIntegrity().state, StoreIntegrity::State::sound);
        QVERIFY(!store->writeRefusal());
        Context context(store);
        QVERIFY(insertItem(context, QStringLiteral("more")));
        QVERIFY(context.save());
        QVERIFY(!QFile::exists(storePath() + QStringLiteral(".corrupt")));
    }

    void newerSchemaIsRefusedBeforeAnythingIsWritten_data()
    {
        // The first three modes share the rollback format in the file header and wal has its own,
        // so a switch of mode during the refused opening shows in the bytes.
        QTest::addColumn<QString>("journalMode");
        QTest::newRow("delete") << QStringLiteral("delete");
        QTest::newRow("truncate") << QStringLiteral("truncate");
        QTest::newRow("persist") << QStringLiteral("persist");
        QTest::newRow("wal") << QStringLiteral("wal");
    }

    void newerSchemaIsRefusedBeforeAnythingIsWritten()
    {
        QFETCH(QString, journalMode);
        const QString path = storePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        const QString connection = uniqueConnectionName(QStringLiteral("newer"));
        {
            // Both the connection and the query must be gone before removeDatabase, which
            // otherwise warns that the connection is still in use; hence the block.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode=") + journalMode));
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE Item (id TEXT, name TEXT, at INTEGER)")));
            QVERIFY(query.exec(QStringLiteral("INSERT INTO Item (id) VALUES ('from a newer version')")));
            QVERIFY(query.exec(QStringLiteral("PRAGMA user_version = 9")));
            // Releases the last statement so that close can end the connection and, in wal mode,
            // fold the log into the main file before its bytes are taken for comparison.
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        const QByteArray before = readFile(path);
        const QByteArray mode = journalModeBytes(path);

        auto store = ObjectStore::open(path, itemSchema());
        QVERIFY(!store);
        QCOMPARE(store.error().kind, StoreError::Kind::newerSchema);
        QCOMPARE(readFile(path), before);
        QCOMPARE(journalModeBytes(path), mode);
        // Merely reading a wal database can create this file, so its absence is asked of the
        // rollback modes only.
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")) || journalMode == u"wal");
    }

    void emptyFileNotMadeByUsIsRefused()
    {
        const QString path = storePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile empty(path);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();

        // SQLite takes a file of zero length for a new database and would fill it, so the refusal
        // has to come from the store, and the size must still be 0 afterwards.
        auto store = ObjectStore::open(path, itemSchema());
        QVERIFY(!store);
        QCOMPARE(store.error().kind, StoreError::Kind::cannotOpen);
        QVERIFY(store.error().message.contains(QStringLiteral("empty")));
        QCOMPARE(QFileInfo(path).size(), 0);
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    }

    // Two processes (here two opens) making the same new store at once end up with one complete store.
    void newStoreAppearsComplete()
    {
        const QString path = storePath();
        auto first = openStore(path);
        auto second = openStore(path);
        Context a(first);
        Context b(second);
        QVERIFY(insertItem(a, QStringLiteral("a")));
        QVERIFY(a.save());
        // Had each opening put its own file in place, the second context would be reading another
        // store and would miss this row.
        QCOMPARE(itemIds(b), QStringList{QStringLiteral("a")});
        const QStringList left = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files);
        for (const QString& name : left)
            QVERIFY2(!name.contains(QStringLiteral(".new-")), qPrintable(name));
    }

    void everythingTheStoreMakesIsPrivate()
    {
        // Four levels are missing, so the mode of each folder made on the way is tested, not just
        // the last.
        const QString folder = m_dir->filePath(QStringLiteral("made/for/the/store"));
        const QString path = folder + QStringLiteral("/Kairu.sqlite");
        auto store = openStore(path);
        Context context(store);
        QVERIFY(insertItem(context, QStringLiteral("a"), QStringLiteral("a private note")));
        QVERIFY(context.save());
        // Checked while the store is open, since SQLite deletes -wal and -shm when the last
        // connection closes cleanly.
        for (const QString& suffix : {QString(), u"-wal"_qs, u"-shm"_qs, u"-lock"_qs})
            QVERIFY2(fileMode(path + suffix) == 0600, qPrintable(suffix));
        for (const QString& made : {u"made"_qs, u"made/for"_qs, u"made/for/the"_qs, u"made/for/the/store"_qs})
            QVERIFY2(fileMode(m_dir->filePath(made)) == 0700, qPrintable(made));

        const QString copy = m_dir->filePath(QStringLiteral("copies/new/Kairu.sqlite"));
        QVERIFY(ObjectStore::copyStoreFile(path, copy));
        QCOMPARE(fileMode(copy), 0600);
        QCOMPARE(fileMode(m_dir->filePath(QStringLiteral("copies"))), 0700);
        QCOMPARE(fileMode(m_dir->filePath(QStringLiteral("copies/new"))), 0700);
    }

    // A store made by an earlier build, readable by everyone, is closed to others when opened.
    void existingOpenStoreIsMadePrivate()
    {
        const QString path = storePath();
        writeItems(path);
        // This is mode 0644.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
        auto store = openStore(path);
        Context context(store);
        QVERIFY(insertItem(context, QStringLiteral("b")));
        QVERIFY(context.save());
        QCOMPARE(fileMode(path), 0600);
        // SQLite gives a new -wal the mode of the database file, so narrowing the store first
        // keeps its log private too.
        QCOMPARE(fileMode(path + QStringLiteral("-wal")), 0600);
        QCOMPARE(itemCount(context), kItems + 1);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Has to come before qExec, which would reject the flag as an unknown option.
    if (argc == 3 && qstrcmp(argv[1], "--hold-open") == 0)
        return holdOpen(QString::fromLocal8Bit(argv[2]));
    TestStoreDamage test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_store_damage.moc"
