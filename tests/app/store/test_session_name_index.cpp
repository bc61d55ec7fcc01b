/*
 * Checks the promise SessionNameIndex makes to a search: when it says that no name matches, the
 * store's query would find nothing either. Each test row gets a new store with two focus sessions
 * and one break, builds an index over it and waits on the event loop until it is ready. One test
 * compares the index's answers with the query; the other commits a session behind its back and
 * searches through the repository that consults it.
 */
#include "SessionStoreFixture.h"

#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"
#include "app/store/MainActorSessionTaskCoreDataRepository.h"
#include "app/store/SessionNameIndex.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

const Clock& testClock()
{
    // Static, so the reference handed out stays valid for every repository built on it.
    static const ManualClock clock(at("2024-05-02T00:00:00Z"));
    return clock;
}

// The index is built on the worker and taken in on this thread's event loop.
void waitUntilBuilt(SessionNameIndex& names)
{
    // Blocking on the future would stop the event loop that has to take the result in, so the wait
    // runs a loop instead. The signal is connected before the future is set, so a finish between
    // the check and exec still ends the loop.
    QEventLoop loop;
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(names.built());
    if (!names.built().isFinished())
        loop.exec();
}

SessionTaskStruct named(const QString& id, const QString& name, const QString& projectId,
                        SessionTaskType type = SessionTaskType::fullFocus)
{
    return sessionTask(id, "2024-05-01T09:00:00Z", "2024-05-01T09:25:00Z", type, {}, name, projectId);
}

// Adds and commits in one step. A failure aborts the whole run, since a QVERIFY here would merely
// leave this helper and let the test go on without its row.
void add(Context& context, const SessionTaskStruct& task)
{
    BaseSessionTaskCoreDataRepository writer(context, testClock());
    if (!writer.add(task, QStringLiteral("1")) || !context.save())
        qFatal("cannot add a session");
}

} // namespace

class TestSessionNameIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_data = std::make_unique<DataController>(m_dir->filePath(QStringLiteral("Kairu.sqlite")),
                                                  m_dir->filePath(QStringLiteral("old/Kairu.sqlite")));
        // The integrity check is finished first, so it is not still running while the rows go in.
        m_data->integrityChecked().waitForFinished();
        add(m_data->context(),
            named(QStringLiteral("s1"), QStringLiteral("Write the Report"), QStringLiteral("P1")));
        add(m_data->context(),
            named(QStringLiteral("s2"), QStringLiteral("Écrire le rapport"), QStringLiteral("P2")));
        add(m_data->context(), named(QStringLiteral("s3"), QStringLiteral("Stretch"), QStringLiteral("P1"),
                                     SessionTaskType::rest));
    }

    // Closes the store while its folder still exists; the next init replaces m_dir, which deletes
    // the old folder.
    void cleanup() { m_data.reset(); }

    // Answers only where the store's own query would find nothing; the query decides everything else.
    void answersLikeTheQuery_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("projectIds");
        QTest::addColumn<bool>("knowsNoMatch");
        const QStringList both{QStringLiteral("P1"), QStringLiteral("P2")};
        QTest::newRow("no name holds it") << QStringLiteral("zzq") << both << true;
        QTest::newRow("a name holds it, any case") << QStringLiteral("REPORT") << both << false;
        QTest::newRow("folded beyond ASCII") << QStringLiteral("éCRIRE") << both << false;
        // "Report" is in s1 under P1, while s2 under P2 has "rapport", which does not contain the
        // text.
        QTest::newRow("only in another category")
            << QStringLiteral("report") << QStringList{QStringLiteral("P2")} << true;
        QTest::newRow("only a break has it") << QStringLiteral("stretch") << both << true;
        QTest::newRow("no categories") << QStringLiteral("write") << QStringList{} << true;
    }

    void answersLikeTheQuery()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, projectIds);
        QFETCH(bool, knowsNoMatch);
        SessionNameIndex names(*m_data);
        waitUntilBuilt(names);
        QCOMPARE(names.knowsNoMatch(text, projectIds), knowsNoMatch);
        BaseSessionTaskCoreDataRepository query(m_data->context(), testClock());
        // Only a true answer is a claim about the store. False just means that the query has to be
        // run.
        if (knowsNoMatch)
            QVERIFY(query.getActiveSessionWith(text, projectIds).isEmpty());
    }

    // A session committed after the index was built, from the worker, this context or another process's
    // connection, is never hidden by it: the index steps aside until it is built again.
    void neverHidesWhatWasCommittedSince_data()
    {
        QTest::addColumn<int>("writer");
        QTest::newRow("the store's worker") << 0;
        QTest::newRow("the main context") << 1;
        QTest::newRow("another connection") << 2;
    }

    void neverHidesWhatWasCommittedSince()
    {
        QFETCH(int, writer);
        auto names = std::make_shared<SessionNameIndex>(*m_data);
        waitUntilBuilt(*names);
        MainActorSessionTaskCoreDataRepository repository(m_data->context(), testClock(), names);
        const QStringList categories{QStringLiteral("P1")};
        QVERIFY(names->knowsNoMatch(QStringLiteral("plan"), categories));
        const SessionTaskStruct task =
            named(QStringLiteral("s4"), QStringLiteral("Plan the week"), QStringLiteral("P1"));
        if (writer == 0) {
            Context& background = m_data->backgroundContext();
            m_data->worker().run([&background, task] { add(background, task); }).waitForFinished();
        } else if (writer == 1) {
            add(m_data->context(), task);
        } else {
            auto other = ObjectStore::open(m_data->storePath(), kairuStoreSchema());
            QVERIFY(other);
            Context connection(*other);
            add(connection, task);
        }
        // No event loop has run on this thread since the commit, so a rebuilt index cannot have
        // been taken in yet. An answer from the old one would hide s4 and give 0.
        QCOMPARE(repository.getActiveSessionWith(QStringLiteral("plan"), categories, std::nullopt).size(), 1);
        waitUntilBuilt(*names);
        QVERIFY(!names->knowsNoMatch(QStringLiteral("plan"), categories));
        // Shows that the index is answering again: one that had merely stepped aside for good
        // would also pass the check before this.
        QVERIFY(names->knowsNoMatch(QStringLiteral("zzq"), categories));
    }

private:
    // Declared before m_data so that it is destroyed after it, with the store already closed.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DataController> m_data;
};

QTEST_GUILESS_MAIN(TestSessionNameIndex)
#include "test_session_name_index.moc"
