// The command service over the real event log: each add, edit and delete reports whether the log recorded
// it, so a screen never treats a change the store refused as saved.
#include "CommitFixture.h"

#include "app/store/SessionTaskCommandService.h"

using namespace kairu;
using namespace kairu::test;

namespace {

using Command = std::function<SessionTaskCommandServiceable::CommitResult(SessionTaskCommandServiceable&,
                                                                          const QString& storedId)>;

// The fields come from one sample session, so the name is what tells the sessions of these tests
// apart.
AddSessionTaskPayload payload(const QString& name)
{
    const SessionTaskStruct task = CommitFixture::session(name, 60);
    return AddSessionTaskPayload{
        task.name, QStringLiteral("notes"), task.startDate, task.endDate, task.type, task.projectId, {}};
}

} // namespace

// The first slot runs commands against a log whose store can be made to fail; the second uses a
// dispatcher that only records events. Both go through the same service interface and expect its
// result to say whether the event was taken.
class TestSessionCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportsWhetherTheLogRecordedTheChange_data();
    void reportsWhetherTheLogRecordedTheChange();
    void aDispatcherThatCannotFailReportsSuccess();
};

void TestSessionCommands::reportsWhetherTheLogRecordedTheChange_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("storeFails");
    // This is separate from storeFails because a command can also be refused while the store
    // works, as the row for the session that is gone shows.
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("names"); // the stored names afterwards, sorted

    const Command add = [](SessionTaskCommandServiceable& s, const QString&) {
        return s.addSession(payload(u"Read"_qs));
    };
    // Only the id and the name are set. The other optional members stay empty, so the edit asks
    // for no further change.
    const Command rename = [](SessionTaskCommandServiceable& s, const QString& id) {
        SessionTaskStructOptional edit;
        edit.id = id;
        edit.name = u"Renamed"_qs;
        return s.updateSession(edit);
    };
    const Command remove = [](SessionTaskCommandServiceable& s, const QString& id) {
        return s.deleteSession(id);
    };
    // An edit that cannot apply here is no change of this device: it is refused, not logged as done.
    const Command renameGone = [](SessionTaskCommandServiceable& s, const QString&) {
        SessionTaskStructOptional edit;
        edit.id = remoteId(-60); // a session another device made and deleted before it came here
        edit.name = u"Renamed"_qs;
        return s.updateSession(edit);
    };
    QTest::newRow("add") << add << false << false << QStringList{u"Read"_qs, u"Write"_qs};
    QTest::newRow("add refused") << add << true << true << QStringList{u"Write"_qs};
    QTest::newRow("update") << rename << false << false << QStringList{u"Renamed"_qs};
    QTest::newRow("update refused") << rename << true << true << QStringList{u"Write"_qs};
    QTest::newRow("update of a session that is gone")
        << renameGone << false << true << QStringList{u"Write"_qs};
    QTest::newRow("delete") << remove << false << false << QStringList{};
    QTest::newRow("delete refused") << remove << true << true << QStringList{u"Write"_qs};
}

void TestSessionCommands::reportsWhetherTheLogRecordedTheChange()
{
    QFETCH(Command, command);
    QFETCH(bool, storeFails);
    QFETCH(bool, refused);
    QFETCH(QStringList, names);

    CommitFixture f;
    // The integrity check is waited for first, so its own work can't fall between the two log
    // sizes or meet the injected fault.
    await(f.dataController->integrityChecked());
    SessionTaskCommandService service(f.repository, f.eventController);
    // The session that gets renamed or deleted is added while the store still works. The log size
    // is read after it, so this event is not counted as the command's.
    QVERIFY(service.addSession(payload(u"Write"_qs)));
    const QList<SessionTaskStruct> before = f.sessions.getAll(std::nullopt);
    QCOMPARE(before.size(), 1);
    const int logBefore = f.logSize();

    // The fault starts with the first store operation and stays on, so a second try inside the
    // command can't succeed either.
    if (storeFails)
        f.faults->failAt(1, {{StoreError::Kind::failed, u"disk full"_qs, 13}, false},
                         FaultInjector::Mode::fromThenOn);
    const SessionTaskCommandServiceable::CommitResult result = command(service, before.first().id);
    // The injector is disarmed before the result is examined, since the reads below must show what
    // was really kept and not fail themselves.
    f.faults->disarm();

    QCOMPARE(result.has_value(), !refused);
    if (refused)
        QVERIFY(!result.error().localizedDescription().isEmpty());
    QStringList stored;
    for (const SessionTaskStruct& task : f.sessions.getAll(std::nullopt))
        stored << task.name;
    // Sorting makes the comparison independent of the order in which the repository returns the
    // sessions.
    stored.sort();
    QCOMPARE(stored, names);
    // A recorded change adds exactly one event, and a delete is no exception: the list of sessions
    // shrinks while the log grows. A refused command leaves the log at its old size.
    QCOMPARE(f.logSize(), logBefore + (refused ? 0 : 1));
}

// With no store behind the dispatcher, success means that the event was handed over. Two accepted
// commands therefore leave two recorded events, and nothing checks that the deleted session
// exists.
void TestSessionCommands::aDispatcherThatCannotFailReportsSuccess()
{
    RecordingEventDispatcher dispatcher;
    SequentialIdGenerator ids;
    SessionTaskCommandService service(dispatcher, ids);
    QVERIFY(service.addSession(payload(u"Read"_qs)));
    QVERIFY(service.deleteSession(u"test-1"_qs));
    QCOMPARE(dispatcher.events.size(), 2);
}

QTEST_GUILESS_MAIN(TestSessionCommands)
#include "test_session_commands.moc"
