/*
 * Checks when the manager writes the running-session snapshot and asks the widgets to reload.
 * Construction and each observed change start a quiet period of 50 ms, and a further change
 * restarts it, so a burst ends in a single write; invalidateSessionRunningState skips the wait and
 * writes at once. The fixture's time moves only through advance, which lets the tests stop one
 * millisecond before a write is due. What was stored is then read back from the suite.
 */
#include "RunningStateFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <limits>

using namespace kairu;
using kairu::test::RunningStateFixture;

class TestRunningStateManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstWriteFollowsConstruction();
    void burstGivesOneWriteWithTheLatestValues_data();
    void burstGivesOneWriteWithTheLatestValues();
    void snapshotReadsTheCollaboratorsAtWriteTime();
    void invalidateWritesAtOnce();
    void unencodableSnapshotKeepsTheLastStored();
    void managerGoneDropsThePendingWrite();
};

void TestRunningStateManager::firstWriteFollowsConstruction()
{
    RunningStateFixture f;
    QCOMPARE(f.widgets->reloadCount, 0);
    QVERIFY(!f.suite->dataForKey(QStringLiteral("RunningSession")).has_value());
    // The steps of 49 and 1 ms fix the delay at exactly 50 ms.
    f.advance(49);
    QCOMPARE(f.widgets->reloadCount, 0);
    f.advance(1);
    QCOMPARE(f.widgets->reloadCount, 1);
    QVERIFY(f.suite->dataForKey(QStringLiteral("RunningSession")).has_value());
    QCOMPARE(f.stored().project.id, f.projectService->activeProject().id);
    // A second of further waiting brings no new write, so the timer does not repeat by itself.
    f.advance(1000);
    QCOMPARE(f.widgets->reloadCount, 1);
}

void TestRunningStateManager::burstGivesOneWriteWithTheLatestValues_data()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("liveActivitiesToo");
    // The gaps are all shorter than the 50 ms quiet period, so no write can fall between two
    // changes.
    QTest::newRow("category and state 20 ms apart") << 20 << false;
    QTest::newRow("together") << 0 << false;
    QTest::newRow("with the live-activity preference") << 30 << true;
}

void TestRunningStateManager::burstGivesOneWriteWithTheLatestValues()
{
    QFETCH(int, gapMs);
    QFETCH(bool, liveActivitiesToo);
    RunningStateFixture f;
    // Lets the write that follows construction happen first, so the burst is counted from a reload
    // count of 1.
    f.advance(50);
    QCOMPARE(f.widgets->reloadCount, 1);

    f.projectService->setActiveProject(
        f.projectService->getProjectFromProjectId(QStringLiteral("p-reading")).value());
    f.advance(gapMs);
    f.machine.setState(SessionState::session);
    if (liveActivitiesToo) {
        f.advance(gapMs);
        // In the 30 ms row this third change comes 60 ms after the first. A quiet period that was
        // not restarted would already have written by now.
        f.app.appState->setAlwaysShowLiveActivities(true);
    }
    // The quiet period counts from the last change.
    f.advance(49);
    QCOMPARE(f.widgets->reloadCount, 1);
    f.advance(1);
    QCOMPARE(f.widgets->reloadCount, 2);
    QCOMPARE(f.stored().project.id, "p-reading");
    QVERIFY(f.stored().state == RunningSessionModelState::session);
    f.advance(500);
    QCOMPARE(f.widgets->reloadCount, 2);
}

void TestRunningStateManager::snapshotReadsTheCollaboratorsAtWriteTime()
{
    RunningStateFixture f;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    // The state change starts the wait, and the name and countdown are set after it. They still
    // reach the store, because the values are collected when the write happens.
    f.machine.setState(SessionState::session_paused);
    f.machine.mainTaskName = QStringLiteral("Essay");
    f.machine.countdown().setStartDate(start);
    f.machine.countdown().setPauseDate(start.addSecs(600));
    f.machine.countdown().setPauseBuffer(60);
    f.machine.countdown().setTotalSecond(1500);
    f.advance(50);

    const RunningSessionModel stored = f.stored();
    QCOMPARE(stored.project, f.projectService->activeProject());
    QVERIFY(stored.state == RunningSessionModelState::pause);
    QCOMPARE(stored.title, "Essay");
    QCOMPARE(stored.startDate, start);
    QCOMPARE(stored.pauseDate, start.addSecs(600));
    QCOMPARE(stored.pauseBuffer, 60.0);
    QCOMPARE(stored.durationSecond, 1500.0);
    // 600 s up to the pause less 60 s of buffer is 540 s used, and 1500 - 540 = 960.
    QCOMPARE(stored.secondsLeft(), 960.0);

    // Breathing shows as a running focus; the title is whatever the machine shows, the dash included.
    f.machine.mainTaskName = QStringLiteral("—");
    f.machine.setState(SessionState::breathe);
    f.advance(50);
    QVERIFY(f.stored().state == RunningSessionModelState::session);
    QCOMPARE(f.stored().displayedTitle(), "—");

    // Looks at the raw JSON as well, since a decoder with the same mistake as the encoder would
    // hide it.
    const QJsonObject json =
        QJsonDocument::fromJson(f.suite->dataForKey(QStringLiteral("RunningSession")).value()).object();
    QCOMPARE(json.value("state").toString(), "session");
    QCOMPARE(json.value("duration_second").toDouble(), 1500.0);
}

void TestRunningStateManager::invalidateWritesAtOnce()
{
    RunningStateFixture f;
    f.advance(50);
    QCOMPARE(f.widgets->reloadCount, 1);

    f.machine.mainTaskName = QStringLiteral("Quiet change");
    f.manager->invalidateSessionRunningState();
    // The clock has not moved since the call, so the write happened inside it.
    QCOMPARE(f.widgets->reloadCount, 2);
    QCOMPARE(f.stored().title, "Quiet change");
    // Nothing has changed since the last call, and it still writes and reloads: equal snapshots
    // are not skipped.
    f.manager->invalidateSessionRunningState();
    QCOMPARE(f.widgets->reloadCount, 3);
}

void TestRunningStateManager::unencodableSnapshotKeepsTheLastStored()
{
    RunningStateFixture f;
    f.machine.setState(SessionState::session);
    f.manager->invalidateSessionRunningState();
    // Keeps the stored bytes, so the comparison after the failures is exact.
    const auto stored = f.suite->dataForKey(QStringLiteral("RunningSession"));
    QVERIFY(stored.has_value());

    // A countdown that lost its numbers cannot be written; the last good snapshot stays for the widgets, and
    // the failure is logged once however often it repeats.
    f.machine.countdown().setPauseBuffer(std::numeric_limits<double>::quiet_NaN());
    // One ignoreMessage accepts one matching warning and fails the test if none comes. With
    // failOnWarning matching any other text, a second line from the repeated failure would fail
    // the test too.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^RunningSession not saved: ")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    f.manager->invalidateSessionRunningState();
    f.manager->invalidateSessionRunningState();
    QCOMPARE(f.suite->dataForKey(QStringLiteral("RunningSession")), stored);
    QVERIFY(f.stored().state == RunningSessionModelState::session);
    // One good write and two failed ones make 3, so the widgets are reloaded even when nothing new
    // was stored.
    QCOMPARE(f.widgets->reloadCount, 3);

    // Once a write works again, a new failure is worth a new line.
    f.machine.countdown().setPauseBuffer(0);
    // This successful write is what allows the next failure to be logged. Without it the warning
    // expected below would not come.
    f.manager->invalidateSessionRunningState();
    f.machine.countdown().setPauseBuffer(std::numeric_limits<double>::infinity());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^RunningSession not saved: ")));
    f.manager->invalidateSessionRunningState();
}

void TestRunningStateManager::managerGoneDropsThePendingWrite()
{
    RunningStateFixture f;
    // The first write is still 30 ms away when the manager is destroyed, and the 100 ms that
    // follow run well past it.
    f.advance(20);
    f.manager.reset();
    f.advance(100);
    QCOMPARE(f.widgets->reloadCount, 0);
    QVERIFY(!f.suite->dataForKey(QStringLiteral("RunningSession")).has_value());
}

QTEST_GUILESS_MAIN(TestRunningStateManager)
#include "test_running_state_manager.moc"
