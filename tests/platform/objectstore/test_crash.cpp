// A writer killed in the middle of its saves must leave a store that opens and holds exactly the
// transactions it committed: none torn, none lost. The writer is this executable started again
// with "--crash-child <store path>".
#include "StoreFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace kairu;
using namespace kairu::test;

namespace {

// A save is one transaction of 300 rows, so a total that 300 does not divide shows that part of
// one reached the store.
constexpr int rowsPerSave = 300;

// Returns only when something fails: 2 for opening, 3 for an insert, 4 for a save. Ids have the
// form save-row, so the second save writes 2-0 to 2-299 and the parent can group rows by save.
int runCrashChild(const QString& path)
{
    auto store = ObjectStore::open(path, itemSchema());
    if (!store)
        return 2;
    Context context(*store);
    for (int save = 1;; ++save) {
        for (int row = 0; row < rowsPerSave; ++row) {
            if (!insertItem(context, QStringLiteral("%1-%2").arg(save).arg(row),
                            QStringLiteral("payload %1").arg(row)))
                return 3;
        }
        if (!context.save())
            return 4;
        // Reported only once save() has succeeded, so the parent never counts a save that was not
        // committed. The flush is needed because output to a pipe is held in a buffer.
        std::printf("committed %d\n", save);
        std::fflush(stdout);
    }
}

} // namespace

class TestCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedWriterLeavesOnlyCommittedRows_data()
    {
        QTest::addColumn<int>("killAfter");
        QTest::newRow("after the first save") << 1;
        QTest::newRow("after a few saves") << 4;
        QTest::newRow("after many saves") << 12;
    }

    void killedWriterLeavesOnlyCommittedRows()
    {
        QFETCH(int, killAfter);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Kairu.sqlite"));

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--crash-child"), path});
        QVERIFY(child.waitForStarted());
        int reported = 0;
        while (reported < killAfter) {
            QVERIFY2(child.waitForReadyRead(60'000), "the writer stopped reporting");
            // Several lines may arrive at once and the last number wins, so reported can end above
            // killAfter.
            while (child.canReadLine())
                reported = QString::fromLatin1(child.readLine()).section(u' ', 1).trimmed().toInt();
        }
        child.kill(); // SIGKILL: no destructor, no rollback, no flush
        QVERIFY(child.waitForFinished(60'000));
        // A writer that gave up by itself with code 2, 3 or 4 exits normally and fails here.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // Reports sent between the last read and the kill are still unread; skipping them could
        // leave saves ahead of reported by more than one.
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            if (line.startsWith("committed "))
                reported = line.mid(10).toInt();
        }

        auto store = ObjectStore::open(path, itemSchema());
        QVERIFY2(store, qPrintable(store ? QString() : store.error().localizedDescription()));
        Context context(*store);
        QString integrity;
        QVERIFY(context.select(QStringLiteral("PRAGMA integrity_check"), {},
                               [&](const QSqlQuery& row) { integrity = row.value(0).toString(); }));
        QCOMPARE(integrity, QStringLiteral("ok"));

        // The kill may fall between a commit and its report, so the last save may be one more.
        const int rows = itemCount(context);
        QVERIFY2(rows % rowsPerSave == 0, qPrintable(QStringLiteral("%1 rows: a save was torn").arg(rows)));
        const int saves = rows / rowsPerSave;
        QVERIFY2(saves == reported || saves == reported + 1,
                 qPrintable(QStringLiteral("%1 saves stored, %2 reported").arg(saves).arg(reported)));
        int complete = 0;
        // Counts the groups with exactly 300 rows and a save number from 1 to saves. Groups of 299
        // and 301 rows add up to 600 and pass the division above, but give 0 here instead of 2.
        QVERIFY(context.select(
            QStringLiteral("SELECT count(*) FROM (SELECT substr(id, 1, instr(id, '-') - 1) AS save FROM Item "
                           "GROUP BY save HAVING count(*) = ? AND CAST(save AS INTEGER) BETWEEN 1 AND ?)"),
            {rowsPerSave, saves}, [&](const QSqlQuery& row) { complete = row.value(0).toInt(); }));
        QCOMPARE(complete, saves);
        // The store stays writable.
        QVERIFY(insertItem(context, QStringLiteral("after")));
        QVERIFY(context.save());
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Checked before qExec, which would take these arguments as its own.
    if (argc == 3 && qstrcmp(argv[1], "--crash-child") == 0)
        return runCrashChild(QString::fromLocal8Bit(argv[2]));
    TestCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_crash.moc"
