/*
 * Checks that a store opened through ReadOnlyDataController yields the rows the app has saved and
 * leaves the files on disk as they were. Both tests take one path: fill a store through
 * addSessions, record the folder listing and file digests, open the read-only controller, run
 * readEverything, then compare listing and digests again. The snapshots must come after the
 * setup's last write and before the controller opens, or a change made on opening would pass
 * unnoticed.
 */
#include "SessionStoreFixture.h"

#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/ReadOnlyDataController.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// A file that is absent or cannot be opened gives an empty array, while an empty file still gives
// a 32-byte hash. A file created between two calls therefore shows up as a difference.
QByteArray digestOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The folder's files, apart from the shared-memory index and the empty log SQLite makes for any reader of a
// store kept in WAL mode.
QStringList filesIn(const QString& folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    files.removeIf([&](const QString& name) {
        return name.endsWith(QLatin1String("-shm")) ||
               (name.endsWith(QLatin1String("-wal")) && QFileInfo(QDir(folder).filePath(name)).size() == 0);
    });
    return files;
}

// Every query the extensions make, once.
int readEverything(Context& context, const Clock& clock)
{
    const BaseSessionTaskCoreDataRepository repo(context, clock);
    repo.getTodayTotalFocusSecond();
    // Thirty days cover the largest set used here: 400 sessions an hour apart reach back 400
    // hours, under 17 days.
    repo.getSessionTaskIntersectingRange(clock.now().addDays(-30), clock.now());
    repo.getLastSession();
    return int(repo.getAll().size());
}

// The inner block destroys the query and the handle before removeDatabase, because Qt expects no
// remaining user of a connection when its name is removed.
void setUserVersion(const QString& path, int version)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("version"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("version"));
}

} // namespace

// The store as the widgets read it while the app writes: the same rows, and never a byte changed by a read.
class TestReadOnlyStore : public QObject
{
    Q_OBJECT

private:
    ManualClock m_clock{at("2026-03-11T12:00:00Z")};

    // Session i starts i + 1 hours before the clock's noon and lasts 25 minutes, so s0 runs from
    // 11:00 to 11:25. A second call on the same store needs a from beyond the ids in use, as
    // duplicates are refused: count 2 and from 3 add s3 and s4.
    void addSessions(Context& context, int count, int from = 0)
    {
        BaseSessionTaskCoreDataRepository repo(context, m_clock);
        for (int i = from; i < from + count; ++i) {
            const QDateTime start = m_clock.now().addSecs(-3600 * (i + 1));
            SessionTaskStruct task =
                sessionTask(QStringLiteral("s%1").arg(i), "2026-03-11T10:00:00Z", "2026-03-11T10:25:00Z");
            task.startDate = start;
            task.endDate = start.addSecs(1500);
            // Long names make the file big: 400 of them take at least 80,000 bytes, which gives
            // noData enough pages to damage in the middle.
            task.name = QString(200, QChar(u'a' + i % 26));
            QVERIFY(repo.add(task, QStringLiteral("1")));
        }
        QVERIFY(context.save());
    }

private Q_SLOTS:
    void readsWhileTheAppWritesAndChangesNoByte()
    {
        SessionStoreFixture app;
        addSessions(*app.context, 3);
        const QString path = app.store->path();
        const QStringList filesBefore = filesIn(app.dir.path());
        const QByteArray storeBefore = digestOf(path);
        const QByteArray walBefore = digestOf(path + QStringLiteral("-wal"));

        ReadOnlyDataController widgets(path);
        QVERIFY(widgets.context());
        QCOMPARE(readEverything(*widgets.context(), m_clock), 3);
        QCOMPARE(digestOf(path), storeBefore);
        QCOMPARE(digestOf(path + QStringLiteral("-wal")), walBefore);
        QCOMPARE(filesIn(app.dir.path()), filesBefore);

        // A write through the read-only context is refused and leaves the file alone.
        BaseSessionTaskCoreDataRepository widgetRepo(*widgets.context(), m_clock);
        QVERIFY(
            !widgetRepo.add(sessionTask(QStringLiteral("w"), "2026-03-11T09:00:00Z", "2026-03-11T09:10:00Z"),
                            QStringLiteral("1")));
        QVERIFY(!widgets.context()->save() || !widgets.context()->hasChanges());
        QCOMPARE(digestOf(path), storeBefore);

        // The app goes on writing; the next read sees it.
        addSessions(*app.context, 2, 3);
        // The same context is asked again, so rows kept from the first read would show as 3
        // instead of 5.
        QCOMPARE(readEverything(*widgets.context(), m_clock), 5);
    }

    void noData_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("missing file") << "missing";
        QTest::newRow("newer schema") << "newer";
        QTest::newRow("older schema") << "older";
        QTest::newRow("not a store") << "text";
        QTest::newRow("damaged pages") << "pages";
    }

    // None of these stops the widget or makes, moves or repairs a file: it simply has no data.
    void noData()
    {
        QFETCH(QString, damage);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Kairu.sqlite"));
        if (damage != QLatin1String("missing")) {
            {
                auto store = ObjectStore::open(path, kairuStoreSchema());
                QVERIFY(store);
                Context context(*store);
                addSessions(context, 400);
            } // closed: the log is folded into the file
            // Were a log left, SQLite could read intact pages from it and the damage done below to
            // the main file might not show.
            QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        }
        if (damage == QLatin1String("newer"))
            setUserVersion(path, kairuStoreSchema().version() + 1);
        else if (damage == QLatin1String("older"))
            setUserVersion(path, kairuStoreSchema().version() - 1);
        if (damage == QLatin1String("text") || damage == QLatin1String("pages")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 size = file.size();
            if (damage == QLatin1String("text")) {
                QVERIFY(file.resize(0));
                file.write(QByteArray("not a store at all\n").repeated(100));
            } else {
                // Every other page of the file's middle third.
                for (qint64 at = size / 3 / 4096 * 4096; at < 2 * size / 3; at += 2 * 4096) {
                    QVERIFY(file.seek(at + 100));
                    file.write(QByteArray(512, char(0xa5)));
                }
            }
        }
        const QStringList filesBefore = filesIn(dir.path());
        const QByteArray bytesBefore = digestOf(path);

        ReadOnlyDataController widgets(path);
        // No context at all and a context whose queries come back empty both count as having no
        // data.
        const int rows = widgets.context() ? readEverything(*widgets.context(), m_clock) : 0;
        QCOMPARE(rows, 0);
        QCOMPARE(filesIn(dir.path()), filesBefore);
        QCOMPARE(digestOf(path), bytesBefore);
    }
};

QTEST_GUILESS_MAIN(TestReadOnlyStore)
#include "test_readonly_store.moc"
