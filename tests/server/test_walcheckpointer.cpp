/*
 * Checks that commits made on one SQLite connection in WAL mode reach the main database file,
 * judged by that file's size. Each test starts from a fresh database with an emptied log, hands
 * the writer to a checkpointer, inserts rows and looks for growth. One test gives the checkpointer
 * a path it cannot open, so the writer's own checkpoint has to do the copying.
 */
#include "server/WalCheckpointer.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sqlite3.h>

using namespace kairu::server;

// A writer whose automatic checkpoint the checkpointer replaced: its commits reach the database file only
// through the checkpointer's thread.
class TestWalCheckpointer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        m_path = m_folder->filePath(QStringLiteral("wal.sqlite"));
        QCOMPARE(sqlite3_open_v2(m_path.toUtf8().constData(), &m_writer,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                 SQLITE_OK);
        exec("PRAGMA journal_mode=WAL");
        exec("CREATE TABLE rows(id INTEGER PRIMARY KEY, body TEXT NOT NULL)");
        // Moves the new table out of the log, so that growth measured later comes from the
        // inserted rows.
        exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }

    void cleanup()
    {
        sqlite3_close(m_writer);
        m_writer = nullptr;
    }

    void commitsReachTheFileInTheBackground_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("commits");
        QTest::newRow("every commit") << 1 << 40;
        QTest::newRow("after some commits") << 20 << 200;
    }

    void commitsReachTheFileInTheBackground()
    {
        QFETCH(int, pages);
        QFETCH(int, commits);
        const qint64 before = QFileInfo(m_path).size();
        {
            WalCheckpointer checkpointer(m_writer, m_path, pages);
            QVERIFY(checkpointer.isRunning());
            for (int i = 0; i < commits; ++i)
                insert(i);
            // The copy happens on another thread, so the size is polled. The mark is 8 * 4096 =
            // 32768 bytes, well below the 40 or more pages the rows fill.
            QTRY_VERIFY(QFileInfo(m_path).size() > before + 8 * 4096);
        }
        QCOMPARE(count(), commits);
    }

    // Without the thread's connection the writer keeps SQLite's own checkpoint.
    void unopenableFileKeepsTheAutomaticCheckpoint()
    {
        const qint64 before = QFileInfo(m_path).size();
        WalCheckpointer checkpointer(m_writer, m_folder->filePath(QStringLiteral("missing/none.sqlite")));
        QVERIFY(!checkpointer.isRunning());
        // SQLite by default checkpoints once the log reaches 1000 pages; 1500 commits of at least
        // one page each pass that mark.
        for (int i = 0; i < 1500; ++i)
            insert(i);
        QVERIFY(QFileInfo(m_path).size() > before);
        QCOMPARE(count(), 1500);
    }

private:
    void exec(const char* sql)
    {
        QCOMPARE(sqlite3_exec(m_writer, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }

    // One commit of a few kilobytes, so that each takes pages of its own.
    void insert(int id)
    {
        const QByteArray sql = "INSERT INTO rows(id, body) VALUES(" + QByteArray::number(id) + ", '" +
                               QByteArray(3000, 'x') + "')";
        exec(sql.constData());
    }

    int count()
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_writer, "SELECT COUNT(*) FROM rows", -1, &statement, nullptr);
        // A failed query gives -1, which no expected count can equal.
        const int rows = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        return rows;
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_path;
    sqlite3* m_writer = nullptr;
};

QTEST_GUILESS_MAIN(TestWalCheckpointer)
#include "test_walcheckpointer.moc"
