// Server replies committed on the real store: each received event kept once, stored with its effect, the
// sync position moved only after everything is applied, replies one at a time, and neither a storage failure
// at any write nor a killed process losing an event or applying one twice.
// A child run of this executable ("--remote-child <folder>") commits a large reply until it is killed.
#include "CommitFixture.h"
#include "app/sync/FieldVersions.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/FaultLoop.h"
#include "support/FutureWait.h"
#include "support/WarningCounter.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>

using namespace kairu;
using namespace kairu::test;

namespace {

using Received = QList<EventSourceDBDTO>;
using RemoteResult = NewEventControllerRepository::RemoteResult;

// Waits, running the event loop, for as long as a large reply may take under the sanitizers.
template <class T> T awaitLong(const QFuture<T>& future)
{
    [&] { QVERIFY(waitForFinished(future, 600'000)); }();
    return future.result();
}

RemoteResult commit(CommitFixture& f, const PostResponse& response)
{
    return awaitLong(f.repository.commitRemoteEvents(response));
}

// `events` received one per reply: by `inOrder` as they were made, by `addLast` with the one at `add` coming
// last (held up on its way).
void receiveWithOneLate(const Received& events, int add, CommitFixture& inOrder, CommitFixture& addLast)
{
    for (const EventSourceDBDTO& event : events)
        QVERIFY(commit(inOrder, reply({event})));
    Received late = events;
    late.append(late.takeAt(add));
    for (const EventSourceDBDTO& event : late)
        QVERIFY(commit(addLast, reply({event})));
}

// The stores emptied and filled again from the log as it stands.
void rebuildFromItsLog(CommitFixture& f)
{
    const auto log = awaitLong(f.repository.getEventSources(QString()));
    QVERIFY(log);
    QVERIFY(await(f.dataController->resetBaseEntity()));
    f.commit(*log, true);
}

const SyncMetadata unmoved{};

// Every logged session add has its session, every logged category add its category and every logged profile
// add its profiles (unless a logged event removed them): nothing is logged but unapplied.
void verifyLoggedEventsApplied(CommitFixture& f)
{
    const QList<EventSource> log = f.log();
    QSet<QString> removed;
    for (const EventSource& event : log) {
        if (const SessionType* session = event.payload.session())
            if (const auto* deleted = session->get<SessionType::DeleteSession>())
                removed.insert(deleted->payload.id);
        if (const ProjectType* project = event.payload.project())
            if (const auto* deleted = project->get<ProjectType::DeleteProject>())
                removed.insert(deleted->payload.id);
    }
    QSet<QString> present;
    for (const SessionTaskStruct& task : f.sessions.getAll(std::nullopt))
        present.insert(task.id);
    for (const Project& project : f.projectService->projects())
        present.insert(project.id);
    for (const Profile& profile : f.settingModelContainer->profiles())
        present.insert(profile.id);
    for (const EventSource& event : log) {
        QStringList added;
        if (const SessionType* session = event.payload.session();
            session && session->get<SessionType::AddSession>())
            added << event.originEventId;
        if (const ProjectType* project = event.payload.project())
            if (const auto* category = project->get<ProjectType::AddProject>())
                added << category->project.id;
        if (const ProfileType* profile = event.payload.profile())
            if (const auto* profiles = profile->get<ProfileType::AddProfile>())
                for (const Profile& one : profiles->profiles)
                    added << one.id;
        for (const QString& id : added)
            QVERIFY2(removed.contains(id) || present.contains(id),
                     qPrintable(u"logged but not applied: "_qs + id));
    }
}

// A reply of `count` session adds with a profile add every 5,000 events.
PostResponse largeReply(int count)
{
    Received events;
    events.reserve(count);
    for (int i = 1; i <= count; ++i)
        events << (i % 5000 == 0
                       ? received(i, addProfiles({CommitFixture::profile(u"P%1"_qs.arg(i), u"Profile"_qs)}))
                       : received(i, addSession(u"S%1"_qs.arg(i), {}, i % 600)));
    return reply(events, u"large"_qs);
}

int runRemoteChild(const QString& folder)
{
    CommitFixture f(folder);
    await(f.dataController->integrityChecked());
    std::printf("committing\n");
    std::fflush(stdout);
    const RemoteResult result = commit(f, largeReply(100'000));
    std::printf("committed %d\n", result ? 1 : 0);
    std::fflush(stdout);
    return 0;
}

// Rows in the log of the store at `path`, read on a connection of its own.
int loggedRows(const QString& path)
{
    int rows = -1;
    const QString name = u"remote-test-reader"_qs;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, name);
        db.setDatabaseName(path);
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"_qs);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(u"SELECT count(*) FROM EventSourceDB"_qs) && query.next())
                rows = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

} // namespace

class TestEventRemote : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aReplyWithoutEventsStillPrunesMovesAndFinishes();
    void receivedEventsKeepTheirOriginAndAreNeverSentBack();
    void eventsAlreadyLoggedAreNotAppliedAgain();
    void onlyOwnAcknowledgedStatusEventsArePruned();
    void anEventWithoutKindIsStoredWithoutOne();
    void badEventsAreSkippedAndTheRestApplies_data();
    void badEventsAreSkippedAndTheRestApplies();
    void theClockTakesInReceivedIds();
    void receivedSessionsAreMirroredToTheCalendar_data();
    void receivedSessionsAreMirroredToTheCalendar();
    void ordersChunksAndRepeatsEndInEqualStores_data();
    void ordersChunksAndRepeatsEndInEqualStores();
    void concurrentEditsConvergeFieldByField_data();
    void concurrentEditsConvergeFieldByField();
    void anEditArrivingBeforeItsAddConverges_data();
    void anEditArrivingBeforeItsAddConverges();
    void aDeletionArrivingBeforeItsAddConverges_data();
    void aDeletionArrivingBeforeItsAddConverges();
    void anEditMadeHereWhileAReplyIsStoredKeepsItsKeys();
    void anIdFarAheadIsKeptWithoutTakingTheClockAlong();
    void repliesCommitOneAtATime();
    void listsLeftUnwrittenApplyAtTheNextStart();
    void aStorageFailureAtAnyWriteLosesNothing_data();
    void aStorageFailureAtAnyWriteLosesNothing();
    void aFailedChunkStopsTheChunksQueuedBehindIt_data();
    void aFailedChunkStopsTheChunksQueuedBehindIt();
    void aKilledCommitLeavesEveryLoggedEventApplied();
};

void TestEventRemote::aReplyWithoutEventsStillPrunesMovesAndFinishes()
{
    CommitFixture f;
    QVERIFY(f.repository.handleEvent(
        EventObject::SessionStatus(SessionStatusType::StartSession(sampleStatusPayload()))));
    const QString status = f.log().last().originEventId;
    QSignalSpy published(f.publisher.get(), &DataControllerPublisher::commitEventSucceeded);
    QSignalSpy events(&f.eventController, &EventController::eventPublisher);
    const int reloads = f.widgets->reloadCount;

    QVERIFY(commit(f, reply({}, u"T2"_qs, status)));

    QCOMPARE(f.logSize(), 0); // the acknowledged status event
    QCOMPARE(published.size(), 1);
    QCOMPARE(published.first().first().value<QSet<QString>>(), QSet<QString>{});
    QCOMPARE(f.widgets->reloadCount, reloads + 1);
    QCOMPARE(f.eventController.syncMetadata(), (SyncMetadata{u"T2"_qs, status}));
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().first().value<EventController::Events>(),
             EventController::Events::FinishedSyncing);
}

void TestEventRemote::receivedEventsKeepTheirOriginAndAreNeverSentBack()
{
    CommitFixture f;
    QVERIFY(f.repository.addSession(CommitFixture::session(u"Mine"_qs)));
    const QString mine = f.log().last().localEventId;

    QVERIFY(commit(f, reply({received(1, addSession(u"Theirs"_qs, {}, 30))})));

    const EventSource theirs = f.log().last();
    QCOMPARE(theirs.originEventId, remoteId(1));
    QVERIFY(theirs.localEventId > mine);
    QVERIFY(theirs.localEventId != theirs.originEventId);
    QVERIFY(EventController::parseEventId(theirs.localEventId));
    QVERIFY(f.storedSessions().contains(remoteId(1) + u" Theirs ()"_qs));
    const auto unsent = await(f.repository.getEventSourceDBStruct(std::nullopt));
    QVERIFY(unsent);
    QCOMPARE(unsent->size(), 1);
    QCOMPARE(unsent->first().localEventId, mine);
}

// Whatever the log holds already, applied or not, is left alone; the position still moves.
void TestEventRemote::eventsAlreadyLoggedAreNotAppliedAgain()
{
    CommitFixture f;
    const Received events{received(1, addSession(u"Write"_qs)), received(2, addCategory(u"W"_qs))};
    QVERIFY(commit(f, reply(events, u"T1"_qs)));
    const QStringList sessions = f.storedSessions();
    QVERIFY(f.repository.deleteProject(u"W"_qs));
    const int logged = f.logSize();
    QSignalSpy published(f.publisher.get(), &DataControllerPublisher::commitEventSucceeded);

    QVERIFY(commit(f, reply(events, u"T2"_qs)));

    QCOMPARE(f.logSize(), logged);
    QCOMPARE(f.storedSessions(), sessions);
    QVERIFY(!f.categoryIds().contains(u"W"_qs));
    QCOMPARE(published.first().first().value<QSet<QString>>(), QSet<QString>{});
    QCOMPARE(f.eventController.syncMetadata().syncToken, u"T2"_qs);
}

void TestEventRemote::onlyOwnAcknowledgedStatusEventsArePruned()
{
    CommitFixture f;
    const auto status = [] {
        return EventObject::SessionStatus(SessionStatusType::StartSession(sampleStatusPayload()));
    };
    QVERIFY(f.repository.handleEvent(status()));
    const QString first = f.log().last().originEventId;
    QVERIFY(f.repository.handleEvent(status()));
    const QString second = f.log().last().originEventId;
    QVERIFY(f.repository.handleEvent(status())); // not yet acknowledged
    QVERIFY(commit(f, reply({}, u"T1"_qs, first)));
    QCOMPARE(f.logSize(), 2);

    QVERIFY(commit(f, reply({received(1, status())}, u"T2"_qs, second)));

    QStringList left;
    for (const EventSource& event : f.log())
        left << (event.originEventId == remoteId(1) ? u"received"_qs : u"own"_qs);
    QCOMPARE(left, (QStringList{u"own"_qs, u"received"_qs}));
}

void TestEventRemote::anEventWithoutKindIsStoredWithoutOne()
{
    CommitFixture f;
    EventSourceDBDTO event = received(1, addSession(u"Write"_qs));
    event.objectId = std::nullopt;
    QSignalSpy published(f.publisher.get(), &DataControllerPublisher::commitEventSucceeded);

    QVERIFY(commit(f, reply({event})));

    const auto rows = EventSourceDBStorage::get(QString(), f.dataController->context());
    QVERIFY(rows);
    QCOMPARE(rows->size(), 1);
    QCOMPARE(rows->first().objectId, std::nullopt);
    QCOMPARE(published.first().first().value<QSet<QString>>(), QSet<QString>{u"SESSION"_qs});
    QCOMPARE(f.storedSessions(), QStringList{remoteId(1) + u" Write ()"_qs});
}

void TestEventRemote::badEventsAreSkippedAndTheRestApplies_data()
{
    QTest::addColumn<EventSourceDBDTO>("bad");
    QTest::addColumn<QStringList>("sessions"); // besides "Before" and "After"
    QTest::addColumn<int>("logged");           // rows besides theirs
    QTest::addColumn<QString>("message");      // what is logged about it

    EventSourceDBDTO badId = received(2, addSession(u"Bad"_qs));
    badId.originEventId = u"~"_qs;
    QTest::newRow("origin id that is not an event id")
        << badId << QStringList{} << 0 << u"not an event id"_qs;
    QTest::newRow("origin id repeated in the reply")
        << received(1, addSession(u"Again"_qs, {}, 40)) << QStringList{} << 0 << u"repeated in the reply"_qs;
    QTest::newRow("edit of an unknown session")
        << received(2, editSession(u"nope"_qs, u"Lost"_qs)) << QStringList{} << 1 << u"does not apply"_qs;
    QTest::newRow("edit older than the session")
        << received(0, editSession(remoteId(1), u"Stale"_qs)) << QStringList{} << 1 << u"does not apply"_qs;
    QTest::newRow("delete of an unknown session")
        << received(2, deleteSession(u"nope"_qs)) << QStringList{} << 1 << u"does not apply"_qs;
    QTest::newRow("unknown kind") << received(remote(2, EventObject::Unknown(UnknownMetadata{
                                                            u"TODO"_qs, u"ADD_TODO"_qs, ChangeDictionary{},
                                                            std::nullopt})))
                                  << QStringList{} << 1 << QString();
    QTest::newRow("valid add") << received(2, addSession(u"Extra"_qs, {}, 50))
                               << QStringList{remoteId(2) + u" Extra ()"_qs} << 1 << QString();
}

// One bad event in a reply is logged and skipped; the events around it apply and the position moves.
void TestEventRemote::badEventsAreSkippedAndTheRestApplies()
{
    QFETCH(EventSourceDBDTO, bad);
    QFETCH(QStringList, sessions);
    QFETCH(int, logged);
    QFETCH(QString, message);
    CommitFixture f;
    if (!message.isEmpty())
        QTest::ignoreMessage(message == u"not an event id"_qs ? QtWarningMsg : QtInfoMsg,
                             QRegularExpression(message));
    QTest::failOnWarning(QRegularExpression(u"Save individual event error|not committed"_qs));

    QVERIFY(commit(f, reply({received(1, addSession(u"Before"_qs)), bad,
                             received(3, addSession(u"After"_qs, {}, 30))})));

    QStringList expected =
        QStringList{remoteId(1) + u" Before ()"_qs, remoteId(3) + u" After ()"_qs} + sessions;
    expected.sort();
    QCOMPARE(f.storedSessions(), expected);
    QCOMPARE(f.logSize(), 2 + logged);
    QCOMPARE(f.eventController.syncMetadata().syncToken, u"T1"_qs);
}

// An edit made here after receiving a session from a device whose clock runs ahead still wins over it.
void TestEventRemote::theClockTakesInReceivedIds()
{
    CommitFixture f;
    const int ahead = 3 * 3600;
    QVERIFY(commit(f, reply({received(ahead, addSession(u"Theirs"_qs))})));
    QVERIFY(f.log().last().localEventId > remoteId(ahead));

    QVERIFY(f.repository.handleEvent(editSession(remoteId(ahead), u"Mine"_qs)));

    QCOMPARE(f.storedSessions(), QStringList{remoteId(ahead) + u" Mine ()"_qs});
    QVERIFY(f.log().last().originEventId > remoteId(ahead));
}

void TestEventRemote::receivedSessionsAreMirroredToTheCalendar_data()
{
    QTest::addColumn<bool>("switchedOn");
    QTest::addColumn<Received>("events");
    QTest::addColumn<QStringList>("calls");

    const Received addEditDelete{received(1, addSession(u"Write"_qs)),
                                 received(2, editSession(remoteId(1), u"Edit"_qs)),
                                 received(3, deleteSession(remoteId(1)))};
    QTest::newRow("switched off: no call") << false << addEditDelete << QStringList{};
    QTest::newRow("on: in the reply's order")
        << true << addEditDelete << QStringList{u"calendar"_qs, u"add Write to Kairu"_qs, u"delete Write"_qs,
                                                u"calendar"_qs, u"add Edit to Kairu"_qs,  u"delete Edit"_qs};
    // A reply over three chunks, with list edits between its sessions.
    Received spread;
    QStringList spreadCalls;
    const int sessions = int(EventControllerRepository::remoteChunkSize) + 2;
    for (int i = 1; i <= sessions; ++i) {
        spread << received(i, addSession(u"S%1"_qs.arg(i)));
        spreadCalls << u"calendar"_qs << u"add S%1 to Kairu"_qs.arg(i);
    }
    for (int i = 1; i < int(EventControllerRepository::remoteChunkSize); ++i)
        spread << received(sessions + i, addProfiles({CommitFixture::profile(u"P%1"_qs.arg(i), u"P"_qs)}));
    spread << received(sessions + int(EventControllerRepository::remoteChunkSize), addSession(u"Last"_qs));
    spreadCalls << u"calendar"_qs << u"add Last to Kairu"_qs;
    QTest::newRow("on: across chunks") << true << spread << spreadCalls;
}

void TestEventRemote::receivedSessionsAreMirroredToTheCalendar()
{
    QFETCH(bool, switchedOn);
    QFETCH(Received, events);
    QFETCH(QStringList, calls);
    CommitFixture f;
    f.appState.setSyncSessionEventOnUserCalendar(switchedOn);
    UserCalendar own;
    own.calendarIdentifier = u"kairu"_qs;
    own.title = u"Kairu"_qs;
    f.calendar.calendar = own;

    QVERIFY(commit(f, reply(events)));
    CommitFixture::settle();
    QCOMPARE(f.calendar.calls, calls);
}

void TestEventRemote::ordersChunksAndRepeatsEndInEqualStores_data()
{
    QTest::addColumn<QList<int>>("order"); // indexes into the two devices' events
    QTest::addColumn<int>("perReply");
    // Device A: 0-4, device B: 5-9; each device's own events keep their order in every case, and B's edit of
    // A's session (7) comes after that session's add (1), as the server only has it after that.
    QTest::newRow("A then B, one reply") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << 10;
    QTest::newRow("B's own first, one reply") << QList<int>{5, 6, 9, 0, 1, 2, 3, 4, 7, 8} << 10;
    QTest::newRow("interleaved, replies of three") << QList<int>{0, 5, 1, 6, 2, 7, 3, 8, 4, 9} << 3;
    QTest::newRow("B first by halves, one event per reply") << QList<int>{5, 6, 0, 1, 7, 8, 2, 3, 9, 4} << 1;
}

// Two devices' concurrent changes, received in different interleavings, chunked into replies, and each
// reply twice, leave the same stores as the plain order (the category list's order aside: it is the order of
// arrival).
void TestEventRemote::ordersChunksAndRepeatsEndInEqualStores()
{
    QFETCH(QList<int>, order);
    QFETCH(int, perReply);
    const Received events{
        // Device A
        received(1, addCategory(u"W"_qs)), received(2, addSession(u"Write"_qs, u"W"_qs)),
        received(5, editSession(remoteId(2), u"Write more"_qs)),
        received(6, addProfiles({CommitFixture::profile(u"P1"_qs, u"Evening"_qs)})),
        received(7, editSetting(changes({{u"profession"_qs, u"Designer"_qs}}))),
        // Device B, concurrent with A
        received(3, addSession(u"Read"_qs, {}, 30)), received(4, editSession(remoteId(3), u"Read again"_qs)),
        received(8, editSession(remoteId(2), u"Write less"_qs)), // the later edit of the same field wins
        received(9, deleteSession(remoteId(3))), received(10, addCategory(u"H"_qs, u"Home"_qs))};

    CommitFixture plain;
    QVERIFY(commit(plain, reply(events)));
    const QStringList expected = plain.snapshot(true);
    QCOMPARE(plain.storedSessions(), QStringList{remoteId(2) + u" Write less (W)"_qs});

    CommitFixture f;
    Received ordered;
    for (int i : order)
        ordered << events[i];
    for (qsizetype start = 0; start < ordered.size(); start += perReply) {
        const PostResponse part = reply(ordered.mid(start, perReply));
        QVERIFY(commit(f, part));
        QVERIFY(commit(f, part));
    }
    QCOMPARE(f.snapshot(true), expected);
    QCOMPARE(f.logSize(), int(events.size()));
}

void TestEventRemote::concurrentEditsConvergeFieldByField_data()
{
    QTest::addColumn<Received>("base");
    QTest::addColumn<Received>("edits");       // two concurrent edits, the later id first
    QTest::addColumn<QStringList>("expected"); // texts the stores then hold

    const Received session{received(1, addSession(u"Write"_qs))};
    const auto sessionEdit = [](int n, auto SessionTaskStructOptional::*field, const QString& value) {
        SessionTaskStructOptional edit;
        edit.id = remoteId(1);
        edit.*field = value;
        return received(n, EventObject::Session(SessionType::EditSession{edit}));
    };
    QTest::newRow("a session's two fields")
        << session
        << Received{sessionEdit(5, &SessionTaskStructOptional::name, u"Named"_qs),
                    sessionEdit(4, &SessionTaskStructOptional::notes, u"Noted"_qs)}
        << QStringList{u"\"name\":\"Named\""_qs, u"\"notes\":\"Noted\""_qs};
    QTest::newRow("a session's one field")
        << session
        << Received{sessionEdit(5, &SessionTaskStructOptional::name, u"Later"_qs),
                    sessionEdit(4, &SessionTaskStructOptional::name, u"Earlier"_qs)}
        << QStringList{u"\"name\":\"Later\""_qs};

    const Project work = CommitFixture::category(u"W"_qs);
    Project titled = work;
    titled.title = u"Deep"_qs;
    Project ordered = work;
    ordered.order = 3;
    QTest::newRow("a category's two fields")
        << Received{received(1, addCategory(u"W"_qs))}
        << Received{received(5, EventObject::Project(ProjectType::EditProject{diffed(titled, work)})),
                    received(4, EventObject::Project(ProjectType::EditProject{diffed(ordered, work)}))}
        << QStringList{u"\"order\":3,\"status\":\"active\",\"title\":\"Deep\""_qs};
    QTest::newRow("a category list edit")
        << Received{received(1, addCategory(u"W"_qs))}
        << Received{received(5, EventObject::Project(
                                    ProjectType::EditProjects{{OptionalProject{u"W"_qs, u"A"_qs}}})),
                    received(4, EventObject::Project(
                                    ProjectType::EditProjects{{OptionalProject{u"W"_qs, u"B"_qs, 2.0}}}))}
        << QStringList{u"\"order\":2,\"status\":\"active\",\"title\":\"A\""_qs};

    const Profile evening = CommitFixture::profile(u"P1"_qs, u"Evening"_qs);
    Profile longer = evening;
    longer.setting.sessionDuration = 50;
    Profile shorter = evening;
    shorter.setting.shortRestDuration = 10;
    QTest::newRow("a profile's nested settings")
        << Received{received(1, addProfiles({evening}))}
        << Received{received(5, editProfiles({diffed(longer, evening)})),
                    received(4, editProfiles({diffed(shorter, evening)}))}
        << QStringList{u"\"session_duration\":50"_qs, u"\"short_rest_duration\":10"_qs};

    QTest::newRow("a session filed in a category deleted meanwhile")
        << Received{received(1, addCategory(u"W"_qs))}
        << Received{received(5, deleteCategory(u"W"_qs)), received(4, addSession(u"Write"_qs, u"W"_qs))}
        << QStringList{u"categories [{\"hex_color\":\"one\",\"id\":\"\",\"status\":\"active\",\"title\":"
                       "\"General\"}]"_qs};

    AccountSettingOptional profession;
    profession.profession = u"Designer"_qs;
    AccountSettingOptional expectation;
    expectation.onboardingExpectation = u"Focus"_qs;
    QTest::newRow("the account setting's keys")
        << Received{}
        << Received{received(5, editSetting(diffed(profession, AccountSettingOptional{}))),
                    received(4, editSetting(diffed(expectation, AccountSettingOptional{})))}
        << QStringList{u"\"profession\":\"Designer\""_qs, u"\"onboarding_expectation\":\"Focus\""_qs};
}

// Two devices receive the same concurrent edits in opposite orders and end with the same records: each field
// holds the value of its latest edit.
void TestEventRemote::concurrentEditsConvergeFieldByField()
{
    QFETCH(Received, base);
    QFETCH(Received, edits);
    QFETCH(QStringList, expected);
    CommitFixture one;
    CommitFixture other;
    for (CommitFixture* f : {&one, &other})
        QVERIFY(commit(*f, reply(base)));
    for (const EventSourceDBDTO& edit : edits)
        QVERIFY(commit(one, reply({edit})));
    for (auto edit = edits.crbegin(); edit != edits.crend(); ++edit)
        QVERIFY(commit(other, reply({*edit})));

    QCOMPARE(one.snapshot(), other.snapshot());
    const QString stores = one.snapshot().join(u'\n');
    for (const QString& text : expected)
        QVERIFY2(stores.contains(text), qPrintable(text + u" not in "_qs + stores));
}

void TestEventRemote::anEditArrivingBeforeItsAddConverges_data()
{
    QTest::addColumn<Received>("events"); // in the order they were made
    QTest::addColumn<int>("add");         // the session's add, which reaches one device last
    QTest::addColumn<QStringList>("expected");

    const auto sessionEdit = [](int n, auto SessionTaskStructOptional::*field, const QString& value) {
        SessionTaskStructOptional edit;
        edit.id = remoteId(1);
        edit.*field = value;
        return received(n, EventObject::Session(SessionType::EditSession{edit}));
    };
    QTest::newRow("its name") << Received{received(1, addSession(u"Write"_qs)),
                                          sessionEdit(2, &SessionTaskStructOptional::name, u"Named"_qs)}
                              << 0 << QStringList{u"\"name\":\"Named\""_qs};
    QTest::newRow("two fields by two edits")
        << Received{received(1, addSession(u"Write"_qs)),
                    sessionEdit(2, &SessionTaskStructOptional::name, u"Named"_qs),
                    sessionEdit(3, &SessionTaskStructOptional::notes, u"Noted"_qs)}
        << 0 << QStringList{u"\"name\":\"Named\""_qs, u"\"notes\":\"Noted\""_qs};
    QTest::newRow("one field twice")
        << Received{received(1, addSession(u"Write"_qs)),
                    sessionEdit(2, &SessionTaskStructOptional::name, u"First"_qs),
                    sessionEdit(3, &SessionTaskStructOptional::name, u"Second"_qs)}
        << 0 << QStringList{u"\"name\":\"Second\""_qs};
    QTest::newRow("its pauses")
        << Received{received(1, addSession(u"Write"_qs)),
                    [] {
                        SessionTaskStructOptional edit;
                        edit.id = remoteId(1);
                        const QDateTime start = CommitFixture::session(QString()).startDate;
                        edit.meta = QList<SessionMeta>{
                            SessionMeta{SessionMetaType::PAUSE, start.addSecs(300), start.addSecs(360)}};
                        return received(2, EventObject::Session(SessionType::EditSession{edit}));
                    }()}
        << 0 << QStringList{u"\"meta\":[{"_qs};
    // Moved there by a device that had not heard of the deletion: kept, under the default category.
    QTest::newRow("moved into a category deleted before")
        << Received{received(0, addCategory(u"W"_qs)), received(1, addSession(u"Write"_qs)),
                    received(2, deleteCategory(u"W"_qs)),
                    sessionEdit(3, &SessionTaskStructOptional::projectId, u"W"_qs)}
        << 1 << QStringList{u"\"name\":\"Write\""_qs, u"\"project_id\":\"\""_qs};
}

// One device receives a session's add before its edits, the other after them (the add was held up on its
// way): both end with the same session, and so does a rebuild of the second one's log.
void TestEventRemote::anEditArrivingBeforeItsAddConverges()
{
    QFETCH(Received, events);
    QFETCH(int, add);
    QFETCH(QStringList, expected);
    CommitFixture inOrder;
    CommitFixture addLast;
    receiveWithOneLate(events, add, inOrder, addLast);

    QCOMPARE(addLast.snapshot(true), inOrder.snapshot(true));
    const QString stores = inOrder.snapshot().join(u'\n');
    for (const QString& text : expected)
        QVERIFY2(stores.contains(text), qPrintable(text + u" not in "_qs + stores));
    QCOMPARE(inOrder.storedSessions().size(), expected.isEmpty() ? 0 : 1);

    rebuildFromItsLog(addLast);
    QCOMPARE(addLast.snapshot(true), inOrder.snapshot(true));
}

void TestEventRemote::aDeletionArrivingBeforeItsAddConverges_data()
{
    QTest::addColumn<Received>("events"); // in the order they were made
    QTest::addColumn<int>("add");         // the add, which reaches one device after the deletion
    QTest::addColumn<QString>("kept");    // what the stores still hold of the records, by id

    const Profile evening = CommitFixture::profile(u"P1"_qs, u"Evening"_qs);
    const Profile morning = CommitFixture::profile(u"P2"_qs, u"Morning"_qs);
    QTest::newRow("a session") << Received{received(1, addSession(u"Write"_qs)),
                                           received(2, deleteSession(remoteId(1)))}
                               << 0 << QString();
    QTest::newRow("a session edited, then deleted")
        << Received{received(1, addSession(u"Write"_qs)), received(2, editSession(remoteId(1), u"Named"_qs)),
                    received(3, deleteSession(remoteId(1)))}
        << 0 << QString();
    QTest::newRow("a category") << Received{received(1, addCategory(u"W"_qs)),
                                            received(2, deleteCategory(u"W"_qs))}
                                << 0 << QString();
    QTest::newRow("a category with a session filed in it")
        << Received{received(1, addCategory(u"W"_qs)), received(2, addSession(u"Write"_qs, u"W"_qs)),
                    received(3, deleteCategory(u"W"_qs))}
        << 0 << QString();
    QTest::newRow("a category added again after its deletion")
        << Received{received(1, addCategory(u"W"_qs)), received(2, deleteCategory(u"W"_qs)),
                    received(3, addCategory(u"W"_qs, u"Again"_qs))}
        << 0 << u"W"_qs;
    QTest::newRow("a profile") << Received{received(1, addProfiles({evening})),
                                           received(2, EventObject::Profile(ProfileType::DeleteProfile{
                                                           BulkDeletePayload{{u"P1"_qs}}}))}
                               << 0 << QString();
    QTest::newRow("one of two profiles added together")
        << Received{received(1, addProfiles({evening, morning})),
                    received(2,
                             EventObject::Profile(ProfileType::DeleteProfile{BulkDeletePayload{{u"P1"_qs}}}))}
        << 0 << u"P2"_qs;
}

// One device receives a record's deletion before the add it undoes (the add was held up on its way): the
// late add does not bring the record back, so both devices, and a rebuild of the second one's log, end the
// same.
void TestEventRemote::aDeletionArrivingBeforeItsAddConverges()
{
    QFETCH(Received, events);
    QFETCH(int, add);
    QFETCH(QString, kept);
    CommitFixture inOrder;
    CommitFixture addLast;
    receiveWithOneLate(events, add, inOrder, addLast);

    QCOMPARE(addLast.snapshot(true, true), inOrder.snapshot(true, true));
    const auto ids = [](CommitFixture& f) {
        QStringList held = f.storedSessions() + f.categoryIds();
        for (const Profile& profile : f.settingModelContainer->profiles())
            held << profile.id;
        return held;
    };
    QStringList held = ids(inOrder);
    CommitFixture fresh;
    for (const QString& id : ids(fresh))
        held.removeOne(id); // the default category and profile
    QCOMPARE(held, kept.isEmpty() ? QStringList{} : QStringList{kept});

    rebuildFromItsLog(addLast);
    QCOMPARE(addLast.snapshot(true, true), inOrder.snapshot(true, true));
}

// A received id stamped years ahead is stored and applied, but ids made here afterwards stay within a day of
// this device's clock; the reply logs it once.
// A category edit made here after the worker claimed an older received edit of the same field, and before
// that edit is applied to the list, keeps the field: the received edit is claimed again first. The worker's
// save of its claims is announced to this thread just before its result arrives, and the edit is made then.
void TestEventRemote::anEditMadeHereWhileAReplyIsStoredKeepsItsKeys()
{
    CommitFixture f;
    QVERIFY(commit(f, reply({received(1, addCategory(u"W"_qs))})));
    f.appStateFixture.clock.advance(3'600'000); // this device's ids come after the reply's
    const Project work = CommitFixture::category(u"W"_qs);
    Project theirs = work;
    theirs.title = u"Theirs"_qs;
    Project mine = work;
    mine.title = u"Mine"_qs;
    bool editedHere = false;
    QObject guard;
    QObject::connect(
        &f.dataController->context(), &Context::objectsDidChange, &guard, [&](const QStringList& entities) {
            if (editedHere || !entities.contains(FieldVersions::entityName()))
                return;
            editedHere = true;
            QVERIFY(
                f.repository.handleEvent(EventObject::Project(ProjectType::EditProject{diffed(mine, work)})));
        });
    QVERIFY(commit(
        f, reply({received(5, EventObject::Project(ProjectType::EditProject{diffed(theirs, work)}))})));
    QVERIFY(editedHere);
    const std::optional<Project> stored = f.projectService->getProjectFromProjectId(u"W"_qs);
    QVERIFY(stored);
    QCOMPARE(stored->title, u"Mine"_qs);
}

void TestEventRemote::anIdFarAheadIsKeptWithoutTakingTheClockAlong()
{
    CommitFixture f;
    const int years = 5 * 365 * 24 * 3600;
    int warnings = 0;
    {
        const WarningCounter counter("kairu.sync");
        QVERIFY(commit(
            f, reply({received(years, addSession(u"Future"_qs)), received(years + 1, addCategory(u"F"_qs)),
                      received(2, addSession(u"Now"_qs, {}, 30))})));
        warnings = counter.count();
    }
    QCOMPARE(warnings, 1);
    QCOMPARE(f.storedSessions(),
             (QStringList{remoteId(2) + u" Now ()"_qs, remoteId(years) + u" Future ()"_qs}));
    QVERIFY(f.categoryIds().contains(u"F"_qs));

    const QString limit = hlcTimeStamp(CommitFixture::start().addSecs(24 * 3600));
    QVERIFY(f.repository.addProject(CommitFixture::category(u"M"_qs)));
    const QString mine = f.log().last().originEventId;
    QVERIFY2(mine.left(14) <= limit, qPrintable(mine));
    QVERIFY(f.log().last().localEventId.left(14) <= limit);
}

// A reply handed over while another commits waits for it: neither dedupes before the other has stored.
void TestEventRemote::repliesCommitOneAtATime()
{
    CommitFixture f;
    Received many;
    for (int i = 1; i <= 3 * EventControllerRepository::remoteChunkSize; ++i)
        many << received(i, addSession(u"S%1"_qs.arg(i), {}, i % 600));
    QSignalSpy events(&f.eventController, &EventController::eventPublisher);

    const QFuture<RemoteResult> first = f.repository.commitRemoteEvents(reply(many, u"T1"_qs));
    const QFuture<RemoteResult> second = f.repository.commitRemoteEvents(
        reply(many.mid(0, 10) + Received{received(9999, addCategory(u"Z"_qs))}, u"T2"_qs));
    QVERIFY(!first.isFinished());

    QVERIFY(awaitLong(second));
    QVERIFY(first.isFinished());
    QVERIFY(first.result());
    QCOMPARE(f.logSize(), int(many.size()) + 1);
    QCOMPARE(f.storedSessions().size(), many.size());
    QVERIFY(f.categoryIds().contains(u"Z"_qs));
    QCOMPARE(f.eventController.syncMetadata().syncToken, u"T2"_qs);
    QCOMPARE(events.size(), 2);
}

// A run that ended after saving a category's row but before writing the list: the next run applies it
// before its first reply, and only once.
void TestEventRemote::listsLeftUnwrittenApplyAtTheNextStart()
{
    QTemporaryDir folder;
    {
        CommitFixture before(folder.path());
        await(before.dataController->integrityChecked());
        const EventSourceDBDTO event = received(1, addCategory(u"W"_qs));
        Context& context = before.dataController->context();
        EventSourceDBDTO stored = event;
        stored.localEventId = before.eventController.generateId();
        QVERIFY(before.repository.storeRemoteEvent(stored));
        QVERIFY(context.change(u"EventSourceDBPending"_qs,
                               u"INSERT INTO EventSourceDBPending (originEventId) VALUES (?)"_qs,
                               {remoteId(1)}));
        QVERIFY(context.save());
    }
    CommitFixture after(folder.path());
    QVERIFY(!after.categoryIds().contains(u"W"_qs));

    QVERIFY(commit(after, reply({received(1, addCategory(u"W"_qs))})));
    QCOMPARE(after.categoryIds().count(u"W"_qs), 1);
    QVERIFY(awaitLong(after.repository.applyPendingEvents()));
    QCOMPARE(after.categoryIds().count(u"W"_qs), 1);
    QCOMPARE(after.logSize(), 1);
}

void TestEventRemote::aStorageFailureAtAnyWriteLosesNothing_data()
{
    QTest::addColumn<FaultCase>("faultCase");
    const StoreError full{StoreError::Kind::failed, u"injected: disk full"_qs, SQLITE_FULL};
    const StoreError io{StoreError::Kind::failed, u"injected: I/O error"_qs, SQLITE_IOERR};
    QTest::newRow("disk full once") << FaultCase{{full, false}, FaultInjector::Mode::once};
    QTest::newRow("I/O error losing the transaction") << FaultCase{{io, true}, FaultInjector::Mode::once};
    QTest::newRow("disk full from then on") << FaultCase{{full, false}, FaultInjector::Mode::fromThenOn};
}

// Whichever store operation of a small reply fails: a reply reported as failed moved no position, the log
// holds only applied events, and the next exchange (the same reply again) ends exactly where a clean run
// does.
void TestEventRemote::aStorageFailureAtAnyWriteLosesNothing()
{
    QFETCH(FaultCase, faultCase);
    const auto own = [](CommitFixture& f) {
        QVERIFY(f.repository.handleEvent(
            EventObject::SessionStatus(SessionStatusType::StartSession(sampleStatusPayload()))));
    };
    const auto response = [](CommitFixture& f) {
        return reply({received(1, addCategory(u"W"_qs)), received(2, addSession(u"Write"_qs, u"W"_qs)),
                      received(3, editSession(remoteId(2), u"Write more"_qs)),
                      received(4, addProfiles({CommitFixture::profile(u"P1"_qs, u"Evening"_qs)})),
                      received(5, addSession(u"Read"_qs, {}, 30)), received(6, deleteSession(remoteId(5)))},
                     u"T1"_qs, f.log().last().originEventId);
    };
    QStringList clean;
    int operations = 0;
    {
        CommitFixture f;
        await(f.dataController->integrityChecked());
        own(f);
        f.faults->disarm();
        QVERIFY(commit(f, response(f)));
        operations = f.faults->count();
        clean = f.snapshot();
        QCOMPARE(f.logSize(), 6);
    }
    QVERIFY(operations > 10);
    for (int n = 1; n <= operations; ++n) {
        const QString at = u"fault at %1 of %2"_qs.arg(n).arg(operations);
        CommitFixture f;
        await(f.dataController->integrityChecked());
        own(f);
        const PostResponse sent = response(f);
        QSignalSpy events(&f.eventController, &EventController::eventPublisher);
        f.faults->failAt(n, faultCase.fault, faultCase.mode);
        const RemoteResult result = commit(f, sent);
        f.faults->disarm();
        CommitFixture::settle();
        if (!result) {
            QVERIFY2(f.eventController.syncMetadata() == unmoved, qPrintable(at));
            QVERIFY2(events.isEmpty(), qPrintable(at));
        } else {
            QVERIFY2(f.eventController.syncMetadata().syncToken == u"T1"_qs, qPrintable(at));
        }
        verifyLoggedEventsApplied(f);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(at));

        QVERIFY2(commit(f, sent), qPrintable(at));
        QVERIFY2(f.snapshot() == clean, qPrintable(at));
        QVERIFY2(f.logSize() == 6, qPrintable(at));
    }
}

void TestEventRemote::aFailedChunkStopsTheChunksQueuedBehindIt_data()
{
    QTest::addColumn<int>("failingEighth"); // of the clean run's store operations; the first chunk has half
    QTest::newRow("early in the first chunk") << 1;
    QTest::newRow("late in the first chunk") << 3;
}

// The worker has the next chunk queued while it stores one: when that one fails, the next must not be
// stored either, or a later chunk's events would be applied while an earlier one's wait for the next
// exchange.
void TestEventRemote::aFailedChunkStopsTheChunksQueuedBehindIt()
{
    QFETCH(int, failingEighth);
    const int count = 2 * int(EventControllerRepository::remoteChunkSize);
    Received events;
    for (int i = 1; i <= count; ++i)
        events << received(i, addSession(u"S%1"_qs.arg(i), {}, i % 600));
    const PostResponse sent = reply(events, u"T1"_qs);
    int operations = 0;
    {
        CommitFixture f;
        await(f.dataController->integrityChecked());
        f.faults->disarm();
        QVERIFY(commit(f, sent));
        operations = f.faults->count();
    }
    CommitFixture f;
    await(f.dataController->integrityChecked());
    const StoreError full{StoreError::Kind::failed, u"injected: disk full"_qs, SQLITE_FULL};
    f.faults->failAt(operations * failingEighth / 8, {full, false}, FaultInjector::Mode::once);
    QVERIFY(!commit(f, sent));
    f.faults->disarm();
    // Whatever was queued on the worker has run.
    await(f.dataController->worker().run([] {}));
    CommitFixture::settle();
    QCOMPARE(f.logSize(), 0);
    QCOMPARE(f.sessions.getAll(std::nullopt).size(), 0);
    QCOMPARE(f.eventController.syncMetadata(), unmoved);

    QVERIFY(commit(f, sent));
    QCOMPARE(f.logSize(), count);
    QCOMPARE(f.sessions.getAll(std::nullopt).size(), count);
}

// A process killed in the middle of a 100,000-event reply: after the restart every logged event is
// applied, the position has moved only if the whole reply was logged, and the reply's start sent again
// stores and applies nothing twice.
void TestEventRemote::aKilledCommitLeavesEveryLoggedEventApplied()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString store = QDir(folder.path()).filePath(u"group/Kairu.sqlite"_qs);

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {u"--remote-child"_qs, folder.path()});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(120'000)); // "committing"
    int rows = 0;
    for (int waited = 0; rows < 20'000 && child.state() == QProcess::Running && waited < 600'000;
         waited += 20) {
        QThread::msleep(20);
        rows = loggedRows(store);
    }
    child.kill(); // SIGKILL: no destructor, no rollback, no flush
    QVERIFY(child.waitForFinished(60'000));
    const bool finished = child.readAllStandardOutput().contains("committed 1");
    QVERIFY2(rows >= 20'000 || finished, qPrintable(u"%1 rows logged"_qs.arg(rows)));

    CommitFixture f(folder.path());
    await(f.dataController->integrityChecked());
    QVERIFY(awaitLong(f.repository.applyPendingEvents()));
    const int logged = f.logSize();
    QVERIFY2(logged > 0 && logged % EventControllerRepository::remoteChunkSize == 0,
             qPrintable(u"%1 rows: a chunk was torn"_qs.arg(logged)));
    verifyLoggedEventsApplied(f);
    // The child may be killed after it moved the position and before it printed "committed 1": what was
    // stored, not what it printed, tells whether it finished. A moved position means the whole reply was
    // logged.
    const SyncMetadata position = f.eventController.syncMetadata();
    if (position.syncToken == u"large"_qs)
        QCOMPARE(logged, 100'000);
    else
        QCOMPARE(position, unmoved);

    // The start of the reply again, as the next exchange brings it: nothing logged is stored or applied
    // twice.
    const qsizetype sessions = f.sessions.getAll(std::nullopt).size();
    QVERIFY(commit(f, largeReply(10'000)));
    QCOMPARE(f.logSize(), std::max(logged, 10'000));
    QCOMPARE(f.sessions.getAll(std::nullopt).size(), std::max(sessions, qsizetype(10'000 - 2)));
    QCOMPARE(f.eventController.syncMetadata().syncToken, u"large"_qs);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--remote-child") == 0)
        return runRemoteChild(QString::fromLocal8Bit(argv[2]));
    // A 100,000-event reply under the sanitizers on a busy machine takes minutes.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "900000");
    TestEventRemote test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_event_remote.moc"
