/*
 * Exercises a SQLite-backed store on real files: opening and migrating, refusing unusable files,
 * copying, and the conversion, search and fetch helpers. Each test builds its stores under a
 * temporary folder that is replaced before every run, so no state passes from one test to the
 * next. Rows are written through a Context, saved where another connection must see them, and read
 * back through select or fetch callbacks. Where a file must stay as it was, its digest is taken
 * before and after the call.
 */
#include "StoreFixture.h"

#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/StoredValue.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// A file that cannot be read gives an empty array, while an existing empty file gives a 32-byte
// hash. Two equal results can therefore also mean that the file was missing both times, which
// failedCopyLeavesNothingBehind uses for an absent target.
QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Returns -1 when the select fails or delivers no row, which cannot be mistaken for the version 2
// the tests expect.
int userVersion(Context& context)
{
    int version = -1;
    auto done = context.select(QStringLiteral("PRAGMA user_version"), {},
                               [&](const QSqlQuery& row) { version = row.value(0).toInt(); });
    return done ? version : -1;
}

} // namespace

class TestObjectStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row. Replacing the pointer
    // deletes the previous folder together with the stores in it.
    void init()
    {
        m_temporary = std::make_unique<QTemporaryDir>();
        QVERIFY(m_temporary->isValid());
    }

    void newStoreGetsEveryStepAndWal()
    {
        // Neither folder exists yet, so opening the store has to create both.
        const QString path = m_temporary->filePath(QStringLiteral("nested/folder/Kairu.sqlite"));
        auto store = openStore(path);
        QVERIFY(QFile::exists(path));
        Context context(store);
        QCOMPARE(userVersion(context), 2);
        QString mode;
        QVERIFY(context.select(QStringLiteral("PRAGMA journal_mode"), {},
                               [&](const QSqlQuery& row) { mode = row.value(0).toString(); }));
        QCOMPARE(mode, QStringLiteral("wal"));
        // The insert works only if the Tag table is really there, which the version number alone
        // would not prove.
        QVERIFY(context.change(QStringLiteral("Tag"), QStringLiteral("INSERT INTO Tag VALUES (?)"), {1}));
        QVERIFY(context.save());
    }

    void reopeningRunsOnlyMissingSteps()
    {
        const QString path = m_temporary->filePath(QStringLiteral("old.sqlite"));
        Schema first = itemSchema();
        // Without its last step the schema is at version 1, as an older program would know it. The
        // block below ends that program's context and store before the file is opened with both
        // steps.
        first.steps.removeLast();
        {
            auto store = ObjectStore::open(path, first);
            QVERIFY(store);
            Context context(*store);
            QVERIFY(insertItem(context, QStringLiteral("kept")));
            QVERIFY(context.save());
        }
        auto store = openStore(path);
        Context context(store);
        QCOMPARE(userVersion(context), 2);
        // The row written under version 1 must still be there, so the upgrade may not rebuild the
        // table from nothing.
        QCOMPARE(itemIds(context), QStringList{QStringLiteral("kept")});
        QVERIFY(context.change(QStringLiteral("Tag"), QStringLiteral("INSERT INTO Tag VALUES (?)"), {1}));
        QVERIFY(context.save());
    }

    void unusableFilesAreRefusedAndLeftUntouched_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("storedVersion"); // -1: write `content` as the file
        QTest::addColumn<int>("expectedKind");
        QTest::newRow("not a database") << QByteArray(8192, 'x') << -1 << int(StoreError::Kind::cannotOpen);
        QTest::newRow("text file") << QByteArray("hello, these are my notes\n") << -1
                                   << int(StoreError::Kind::cannotOpen);
        QTest::newRow("newer schema") << QByteArray() << 7 << int(StoreError::Kind::newerSchema);
    }

    void unusableFilesAreRefusedAndLeftUntouched()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, storedVersion);
        QFETCH(int, expectedKind);
        const QString path = m_temporary->filePath(QStringLiteral("bad.sqlite"));
        if (storedVersion < 0) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        } else {
            Schema newer = itemSchema();
            // Each added step raises the version by one. From version 2 up to 7 the loop appends
            // T2, T3, T4, T5 and T6, and the resulting store is ahead of what itemSchema() knows.
            while (newer.version() < storedVersion)
                newer.steps.append(QStringList{QStringLiteral("CREATE TABLE T%1 (x)").arg(newer.version())});
            auto store = ObjectStore::open(path, newer);
            QVERIFY(store);
            Context context(*store);
            QVERIFY(insertItem(context, QStringLiteral("from the future")));
            QVERIFY(context.save());
        }
        // Taken after the block above has closed the writer. SQLite moves the WAL content into the
        // main file when the last connection closes, so an earlier digest would differ for a
        // reason unrelated to the refused open.
        const QByteArray before = fileDigest(path);
        auto store = ObjectStore::open(path, itemSchema());
        QVERIFY(!store);
        QCOMPARE(int(store.error().kind), expectedKind);
        QVERIFY(store.error().localizedDescription().contains(path));
        QCOMPARE(fileDigest(path), before);
    }

    void copyIsOneCompleteSnapshot_data()
    {
        QTest::addColumn<bool>("writerStillOpen");
        QTest::newRow("rows still in the WAL file") << true;
        QTest::newRow("store closed cleanly") << false;
    }

    void copyIsOneCompleteSnapshot()
    {
        QFETCH(bool, writerStillOpen);
        const QString from = m_temporary->filePath(QStringLiteral("from.sqlite"));
        const QString to = m_temporary->filePath(QStringLiteral("group/to.sqlite"));
        auto writer = std::make_unique<Context>(openStore(from));
        QVERIFY(insertItem(*writer, QStringLiteral("a")));
        QVERIFY(insertItem(*writer, QStringLiteral("b")));
        QVERIFY(writer->save());
        // While the writer is open, committed rows may still be only in the -wal file, and a copy
        // of the main file alone would miss them. Resetting the writer closes its store and covers
        // the case where the main file holds everything.
        if (writerStillOpen)
            QVERIFY(QFile::exists(from + QStringLiteral("-wal")));
        else
            writer.reset();
        const QByteArray before = fileDigest(from);

        QVERIFY(ObjectStore::copyStoreFile(from, to));
        // The digest covers the main file only, so this shows that copying did not push the WAL
        // content into the source.
        QCOMPARE(fileDigest(from), before);
        Context reader(openStore(to));
        QCOMPARE(itemIds(reader), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    void failedCopyLeavesNothingBehind_data()
    {
        QTest::addColumn<bool>("sourceIsStore");
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("source is not a store") << false << false;
        QTest::newRow("target already there") << true << true;
    }

    void failedCopyLeavesNothingBehind()
    {
        QFETCH(bool, sourceIsStore);
        QFETCH(bool, targetExists);
        const QString from = m_temporary->filePath(QStringLiteral("source.sqlite"));
        const QString to = m_temporary->filePath(QStringLiteral("target/Kairu.sqlite"));
        if (sourceIsStore) {
            Context context(openStore(from));
            QVERIFY(insertItem(context, QStringLiteral("a")));
            QVERIFY(context.save());
        } else {
            QFile file(from);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A SQLite file begins with a fixed header text, so a run of z bytes cannot be taken
            // for a store.
            file.write(QByteArray(4096, 'z'));
        }
        QByteArray targetBefore;
        if (targetExists) {
            QVERIFY(QDir().mkpath(m_temporary->filePath(QStringLiteral("target"))));
            QFile file(to);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me");
            // QFile buffers what it writes. Without closing first, the digest could be taken from
            // a file that is still empty.
            file.close();
            targetBefore = fileDigest(to);
        }
        const QByteArray sourceBefore = fileDigest(from);
        QVERIFY(!ObjectStore::copyStoreFile(from, to));
        QCOMPARE(fileDigest(from), sourceBefore);
        QCOMPARE(QFile::exists(to), targetExists);
        // With no target before the call, both sides are empty arrays; with one, the seven bytes
        // written above must have survived.
        QCOMPARE(fileDigest(to), targetBefore);
        // Listing the folder also catches side files left next to the target. A folder that does
        // not exist gives an empty list, so the case without a target passes whether or not the
        // folder was made.
        const QStringList left = QDir(m_temporary->filePath(QStringLiteral("target"))).entryList(QDir::Files);
        QCOMPARE(left, targetExists ? QStringList{QStringLiteral("Kairu.sqlite")} : QStringList{});
    }

    void datesKeepMillisecondsAndOrder()
    {
        Context context(openStore(m_temporary->filePath(QStringLiteral("dates.sqlite"))));
        // The base falls on a whole second, so the offsets 0, 1 and 999 lie within the same second
        // and would become equal if milliseconds were dropped. The list is deliberately out of
        // order: sorted, the offsets run -1'000'000'000'000, 0, 1, 999, 1000.
        const QDateTime base = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
        const QList<QDateTime> dates = {base.addMSecs(999), base.addMSecs(1),
                                        base.addMSecs(-1'000'000'000'000), base.addMSecs(1000), base};
        for (int i = 0; i < dates.size(); ++i) {
            QVERIFY(context.change(QStringLiteral("Item"),
                                   QStringLiteral("INSERT INTO Item (id, at) VALUES (?, ?)"),
                                   {QString::number(i), toStoredDate(dates.at(i))}));
        }
        QVERIFY(context.change(QStringLiteral("Item"),
                               QStringLiteral("INSERT INTO Item (id, at) VALUES (?, ?)"),
                               {QStringLiteral("none"), toStoredDate(std::optional<QDateTime>())}));
        QList<std::optional<QDateTime>> read;
        QVERIFY(context.select(QStringLiteral("SELECT at FROM Item ORDER BY at"), {},
                               [&](const QSqlQuery& row) { read << storedDate(row.value(0)); }));
        // SQLite puts NULL before all other values in ascending order, so the missing date is read
        // first.
        QList<std::optional<QDateTime>> expected = {std::nullopt};
        QList<QDateTime> sorted = dates;
        std::sort(sorted.begin(), sorted.end());
        for (const QDateTime& date : sorted)
            expected << date;
        QCOMPARE(read, expected);
        // A date in another zone is the same instant.
        QCOMPARE(storedDate(toStoredDate(base.toOffsetFromUtc(3600))), std::optional<QDateTime>(base));
    }

    void emptyTextIsNotNull()
    {
        Context context(openStore(m_temporary->filePath(QStringLiteral("text.sqlite"))));
        QVERIFY(insertItem(context, QStringLiteral("empty"), QString()));
        QVERIFY(context.change(QStringLiteral("Item"),
                               QStringLiteral("INSERT INTO Item (id, name) VALUES (?, ?)"),
                               {QStringLiteral("null"), toStoredText(std::optional<QString>())}));
        // Writes the name again through toStoredText, so the row holds that function's value
        // whatever insertItem bound for a null QString.
        QVERIFY(context.change(QStringLiteral("Item"),
                               QStringLiteral("UPDATE Item SET name = ? WHERE id = ?"),
                               {toStoredText(QString()), QStringLiteral("empty")}));
        QStringList matched;
        // In SQL a comparison with NULL is not true. If the empty text were bound as NULL, nothing
        // would match; bound as an empty string, it finds the row "empty" and passes over the row
        // "null".
        QVERIFY(context.select(QStringLiteral("SELECT id FROM Item WHERE name = ?"),
                               {toStoredText(QString())},
                               [&](const QSqlQuery& row) { matched << row.value(0).toString(); }));
        QCOMPARE(matched, QStringList{QStringLiteral("empty")});
    }

    void unicodeContains_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QVariant>("part");
        QTest::addColumn<bool>("expected");
        QTest::newRow("ascii case") << QVariant(u"Deep Work"_qs) << QVariant(u"deep w"_qs) << true;
        QTest::newRow("accented upper") << QVariant(u"ÉTUDE Chopin"_qs) << QVariant(u"étude"_qs) << true;
        QTest::newRow("cyrillic") << QVariant(u"Работа над книгой"_qs) << QVariant(u"РАБОТА"_qs) << true;
        // Capital Σ and the final ς differ in a plain comparison, but case folding turns both into
        // σ.
        QTest::newRow("greek sigma") << QVariant(u"ΟΔΟΣ"_qs) << QVariant(u"οδος"_qs) << true;
        QTest::newRow("accents still count") << QVariant(u"Etude"_qs) << QVariant(u"étude"_qs) << false;
        QTest::newRow("emoji") << QVariant(u"Write 📚 notes"_qs) << QVariant(u"📚 NOTES"_qs) << true;
        QTest::newRow("absent") << QVariant(u"Writing"_qs) << QVariant(u"read"_qs) << false;
        QTest::newRow("null text") << QVariant() << QVariant(u"a"_qs) << false;
        QTest::newRow("empty part") << QVariant(u"any"_qs) << QVariant(u""_qs) << true;
        // U+212A is the Kelvin sign, which folds to an ordinary k. A text with non-ASCII
        // characters can therefore match a part that is pure ASCII, and a search may not rule it
        // out by its bytes.
        QTest::newRow("sign folding to ascii") << QVariant(u"\u212Aelvin"_qs) << QVariant(u"KEL"_qs) << true;
        QTest::newRow("ascii part, longer than text") << QVariant(u"Wor"_qs) << QVariant(u"work"_qs) << false;
        QTest::newRow("ascii punctuation") << QVariant(u"100% [done]"_qs) << QVariant(u"% [DONE"_qs) << true;
    }

    void unicodeContains()
    {
        QFETCH(QVariant, text);
        QFETCH(QVariant, part);
        QFETCH(bool, expected);
        Context context(openStore(m_temporary->filePath(QStringLiteral("contains.sqlite"))));
        // Stays -1 if no row arrives, which matches neither expected value. toInt() reads SQL NULL
        // as 0, so the null text case accepts either a 0 or a NULL from the function.
        int result = -1;
        QVERIFY(context.select(QStringLiteral("SELECT unicode_contains(?, ?)"), {text, part},
                               [&](const QSqlQuery& row) { result = row.value(0).toInt(); }));
        QCOMPARE(result, expected ? 1 : 0);
    }

    // The part is bound once and read against every row of the statement.
    void unicodeContainsOverRows()
    {
        Context context(openStore(m_temporary->filePath(QStringLiteral("contains-rows.sqlite"))));
        QStringList matched;
        QVERIFY(context.select(
            QStringLiteral("SELECT column1 FROM (VALUES ('Deep'), ('Shallow'), ('DEEP end'), ('Tiefe'), "
                           "('d\u00E9ep'), ('\u00C9tude deep')) WHERE unicode_contains(column1, ?)"),
            {u"deep"_qs}, [&](const QSqlQuery& row) { matched << row.value(0).toString(); }));
        // 'déep' stays out because accents count, while 'Étude deep' matches although its first
        // letter is outside ASCII. The order is that of the VALUES list.
        QCOMPARE(matched, (QStringList{u"Deep"_qs, u"DEEP end"_qs, u"\u00C9tude deep"_qs}));
    }

    void fetchRequestLimits_data()
    {
        QTest::addColumn<std::optional<int>>("limit");
        QTest::addColumn<QStringList>("expected");
        const QStringList all = {QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")};
        QTest::newRow("no limit") << std::optional<int>() << all;
        QTest::newRow("zero means none") << std::optional<int>(0) << all;
        QTest::newRow("two") << std::optional<int>(2) << all.mid(0, 2);
    }

    void fetchRequestLimits()
    {
        QFETCH(std::optional<int>, limit);
        QFETCH(QStringList, expected);
        Context context(openStore(m_temporary->filePath(QStringLiteral("fetch.sqlite"))));
        for (const QString& id : {u"a"_qs, u"b"_qs, u"c"_qs, u"skip"_qs})
            QVERIFY(insertItem(context, id));
        // The false asks for descending order, in which "skip" would come first. With a limit of 2
        // the result must still be c and b, so the predicate has to apply before the limit;
        // limiting first would leave only c.
        const FetchRequest request{QStringLiteral("Item"),
                                   Predicate{QStringLiteral("id != ?"), {QStringLiteral("skip")}},
                                   {SortDescriptor{QStringLiteral("id"), false}},
                                   limit};
        QStringList ids;
        QVERIFY(context.fetch(request, {QStringLiteral("id")},
                              [&](const QSqlQuery& row) { ids << row.value(0).toString(); }));
        QCOMPARE(ids, expected);
    }

    void valuesAreBoundNotSpliced()
    {
        Context context(openStore(m_temporary->filePath(QStringLiteral("bound.sqlite"))));
        // Spliced into the statement, this text would end the string literal and drop the table.
        // Bound as a value, it must come back unchanged as both the id and the only row.
        const QString hostile = QStringLiteral("x'); DROP TABLE Item; --");
        QVERIFY(insertItem(context, hostile, hostile));
        QVERIFY(context.save());
        QCOMPARE(itemIds(context), QStringList{hostile});
    }

private:
    // Owns the folder that holds each test's files. The tests keep their stores in local
    // variables, so those are gone before init() replaces the folder.
    std::unique_ptr<QTemporaryDir> m_temporary;
};

QTEST_GUILESS_MAIN(TestObjectStore)
#include "test_objectstore.moc"
