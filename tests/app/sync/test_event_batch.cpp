// Batches of events: applied in their own order, a whole log replayed into the stores it describes, bad
// events skipped without stopping the rest, and a store failure costing only the event it hit.
#include "CommitFixture.h"
#include "platform/objectstore/FaultLoop.h"
#include "support/WarningCounter.h"
#include "support/WorkerGate.h"

#include <QRegularExpression>

using namespace kairu;
using namespace kairu::test;

namespace {

using Events = QList<EventSource>;

const QString work = QStringLiteral("W");

QString defaultCategory()
{
    return DEFAULT_PROJECT().first().id + u' ' + DEFAULT_PROJECT().first().title;
}

// A day of changes on this device, of every kind.
void useTheApp(CommitFixture& f)
{
    QVERIFY(f.repository.addProject(CommitFixture::category(work)));
    QVERIFY(f.repository.addProject(CommitFixture::category(u"H"_qs, u"Home"_qs)));
    QVERIFY(f.repository.addSession(CommitFixture::session(u"  Write  "_qs, 0, work)));
    const QString write = f.log().last().originEventId;
    QVERIFY(f.repository.addSession(CommitFixture::session(u"Cook"_qs, 30, u"H"_qs)));
    QVERIFY(f.repository.addSession(CommitFixture::session(u" Walk\n"_qs, 45)));
    QVERIFY(f.repository.addSession(CommitFixture::session(u"Read"_qs, 60, work)));
    const QString read = f.log().last().originEventId;
    SessionTaskStructOptional edit;
    edit.id = write;
    edit.name = u"Write the report"_qs;
    QVERIFY(f.repository.handleEvent(EventObject::Session(SessionType::EditSession{edit})));
    QVERIFY(f.repository.deleteSession(read));
    QVERIFY(
        f.repository.updateProject(OptionalProject{work, u"Deep work"_qs}, CommitFixture::category(work)));
    QVERIFY(f.repository.addProfile(QList<Profile>{CommitFixture::profile(u"P1"_qs, u"Evening"_qs),
                                                   CommitFixture::profile(u"P2"_qs, u"Morning"_qs)}));
    Profile longer = CommitFixture::profile(u"P1"_qs, u"Evening"_qs);
    longer.setting.sessionDuration = 50;
    f.repository.updateProfile(longer, CommitFixture::profile(u"P1"_qs, u"Evening"_qs));
    QVERIFY(f.repository.deleteProfile(u"P2"_qs));
    QVERIFY(f.repository.updateAccountSettingByProperty(&AccountSettingOptional::profession,
                                                        std::optional<QString>(u"Designer"_qs)));
    QVERIFY(f.repository.handleEvent(
        EventObject::SessionStatus(SessionStatusType::StartSession(sampleStatusPayload()))));
    QVERIFY(f.repository.deleteProject(u"H"_qs));
}

// What the composition root's rebuild starts from: no sessions, the first categories, profiles and setting.
void emptyTheStores(CommitFixture& f)
{
    QVERIFY(await(f.dataController->resetBaseEntity()));
    f.projectService->reset();
    f.settingModelContainer->reset();
    f.accountSettingManager.save(AccountSetting{});
}

Events wholeLog(CommitFixture& f)
{
    const auto read = await(f.repository.getEventSources(QString()));
    return read ? *read : Events{};
}

} // namespace

Q_DECLARE_METATYPE(kairu::EventSource)

class TestEventBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anEmptyBatchStillSavesAndAnnounces();
    void eventsApplyInTheirOrder_data();
    void eventsApplyInTheirOrder();
    void replayingTheLogGivesTheStoresItDescribes();
    void badEventsChangeNothingAndTheRestGoesOn();
    void aStoreFailureCostsOnlyItsEvent_data();
    void aStoreFailureCostsOnlyItsEvent();
    void batchesRunOneAfterAnother();
    void aLocalEditWhileTheBatchWaitsSurvives_data();
    void aLocalEditWhileTheBatchWaitsSurvives();
    void aLocalProfileEditWhileTheBatchWaitsSurvives();
    void liveAndReplayedGiveEqualStores_data();
    void liveAndReplayedGiveEqualStores();
};

void TestEventBatch::anEmptyBatchStillSavesAndAnnounces()
{
    CommitFixture f;
    QSignalSpy published(f.publisher.get(), &DataControllerPublisher::commitEventSucceeded);
    QSignalSpy categories(f.projectService.get(), &ProjectService::projectsChanged);
    QSignalSpy profiles(f.settingModelContainer.get(), &SettingModelContainer::profilesChanged);

    f.commit({});

    QCOMPARE(published.size(), 1);
    QCOMPARE(published.first().first().value<QSet<QString>>(), QSet<QString>{});
    QCOMPARE(f.widgets->reloadCount, 1);
    QCOMPARE(categories.size(), 0);
    QCOMPARE(profiles.size(), 0);
}

// Sessions and categories keep the order the sender made them in: a session added before its category's
// deletion goes with it; one added or moved there after it stays, under the default category.
void TestEventBatch::eventsApplyInTheirOrder_data()
{
    QTest::addColumn<Events>("events");
    QTest::addColumn<QStringList>("sessions");
    QTest::addColumn<QStringList>("categories");

    const QStringList onlyDefault{defaultCategory()};
    QTest::newRow("session added, then its category deleted")
        << Events{remote(1, addCategory(work)), remote(2, addSession(u"Write"_qs, work)),
                  remote(3, deleteCategory(work))}
        << QStringList{} << onlyDefault;
    // A device that had not yet received the deletion filed the session there: it is recorded work, and
    // every device keeps it under the default category.
    QTest::newRow("category deleted, then a session of it added")
        << Events{remote(1, addCategory(work)), remote(2, deleteCategory(work)),
                  remote(3, addSession(u"Write"_qs, work))}
        << QStringList{remoteId(3) + u" Write ()"_qs} << onlyDefault;
    SessionTaskStructOptional moved;
    moved.id = remoteId(2);
    moved.projectId = work;
    QTest::newRow("a session moved into a deleted category")
        << Events{remote(1, addCategory(work)), remote(2, addSession(u"Write"_qs)),
                  remote(3, deleteCategory(work)),
                  remote(4, EventObject::Session(SessionType::EditSession{moved}))}
        << QStringList{remoteId(2) + u" Write ()"_qs} << onlyDefault;
    QTest::newRow("deleted between two sessions and added again")
        << Events{remote(1, addCategory(work)),
                  remote(2, addSession(u"Write"_qs, work)),
                  remote(3, deleteCategory(work)),
                  remote(4, addCategory(work, u"Again"_qs)),
                  remote(5, addSession(u"Read"_qs, work)),
                  remote(6, addSession(u"Walk"_qs))}
        << QStringList{remoteId(5) + u" Read (W)"_qs, remoteId(6) + u" Walk ()"_qs}
        << onlyDefault + QStringList{u"W Again"_qs};
}

void TestEventBatch::eventsApplyInTheirOrder()
{
    QFETCH(Events, events);
    QFETCH(QStringList, sessions);
    QFETCH(QStringList, categories);
    CommitFixture f;
    f.commit(events);
    QCOMPARE(f.storedSessions(), sessions);
    QCOMPARE(f.categories(), categories);
}

// The log, read in local-id order, rebuilds what the changes made, here and on another device; replaying it
// over what it made changes nothing.
void TestEventBatch::replayingTheLogGivesTheStoresItDescribes()
{
    CommitFixture here;
    useTheApp(here);
    const QStringList made = here.snapshot();
    const Events log = wholeLog(here);
    QCOMPARE(log.size(), here.logSize());
    QCOMPARE(here.storedSessions().size(), 2); // "Write the report" and "Walk", stored trimmed
    QVERIFY(here.storedSessions().last().endsWith(u" Walk ()"_qs));

    emptyTheStores(here);
    QVERIFY(here.snapshot() != made);
    here.commit(log, true);
    QCOMPARE(here.snapshot(), made);

    here.commit(log, true);
    QCOMPARE(here.snapshot(), made);

    CommitFixture there;
    there.commit(log);
    QCOMPARE(there.snapshot(), made);
}

void TestEventBatch::badEventsChangeNothingAndTheRestGoesOn()
{
    CommitFixture f;
    const QRegularExpression notApplied(u"does not apply"_qs);
    for (int i = 0; i < 4; ++i)
        QTest::ignoreMessage(QtInfoMsg, notApplied);

    f.commit(
        {remote(1, addSession(u"Write"_qs)), remote(2, addCategory(work)),
         remote(3, editSession(u"nope"_qs, u"Lost"_qs)),   // unknown session
         remote(4, editSession(remoteId(1), u"Newer"_qs)), //
         remote(3, editSession(remoteId(1), u"Stale"_qs)), // older than the edit before it
         remote(5, editCategory(changes({{u"id"_qs, work}, {u"order"_qs, u"first"_qs}}))), // does not read
         remote(6, editCategory(
                       changes({{u"id"_qs, u"nope"_qs}, {u"title"_qs, u"Lost"_qs}}))), // no such category
         remote(7, EventObject::Unknown(
                       UnknownMetadata{u"TODO"_qs, u"ADD_TODO"_qs, ChangeDictionary{}, std::nullopt})),
         remote(8, addSession(u"Read"_qs, work, 30))});

    QCOMPARE(f.storedSessions(), (QStringList{remoteId(1) + u" Newer ()"_qs, remoteId(8) + u" Read (W)"_qs}));
    QCOMPARE(f.categories(), (QStringList{defaultCategory(), u"W Work"_qs}));
}

void TestEventBatch::aStoreFailureCostsOnlyItsEvent_data()
{
    QTest::addColumn<FaultCase>("faultCase");
    const StoreError full{StoreError::Kind::failed, u"injected: disk full"_qs, SQLITE_FULL};
    const StoreError io{StoreError::Kind::failed, u"injected: I/O error"_qs, SQLITE_IOERR};
    QTest::newRow("disk full once") << FaultCase{{full, false}, FaultInjector::Mode::once};
    QTest::newRow("I/O error losing the transaction") << FaultCase{{io, true}, FaultInjector::Mode::once};
}

// Whichever step of a batch of five sessions the store fails once, at most the event it hit is lost, and
// then it is reported once; the others are stored.
void TestEventBatch::aStoreFailureCostsOnlyItsEvent()
{
    QFETCH(FaultCase, faultCase);
    Events batch;
    for (int i = 1; i <= 5; ++i)
        batch << remote(i, addSession(u"Session %1"_qs.arg(i), {}, i * 30));
    const auto run = [&batch](CommitFixture& f) {
        await(f.dataController->integrityChecked());
        f.commit(batch);
        CommitFixture::settle();
    };
    int operations = 0;
    {
        CommitFixture f;
        f.faults->disarm();
        run(f);
        operations = f.faults->count();
        QCOMPARE(f.storedSessions().size(), 5);
    }
    QVERIFY(operations > 5);
    for (int n = 1; n <= operations; ++n) {
        CommitFixture f;
        QSignalSpy published(f.publisher.get(), &DataControllerPublisher::commitEventSucceeded);
        f.faults->failAt(n, faultCase.fault, faultCase.mode);
        int failures = 0;
        {
            const WarningCounter warnings("kairu.sync");
            run(f);
            failures = warnings.count();
        }
        f.faults->disarm();
        const int stored = int(f.storedSessions().size());
        QVERIFY2(stored >= 4,
                 qPrintable(u"fault at %1 of %2: %3 stored"_qs.arg(n).arg(operations).arg(stored)));
        QCOMPARE(failures, 5 - stored);
        QCOMPARE(published.size(), 1);
        QCOMPARE(published.first().first().value<QSet<QString>>(), QSet<QString>{u"SESSION"_qs});
    }
}

// A second batch handed over while the first waits for the store starts only when the first has ended, so
// neither writes the category list over the other's.
void TestEventBatch::batchesRunOneAfterAnother()
{
    CommitFixture f;
    WorkerGate gate(f.dataController->worker());
    const QFuture<void> first =
        f.repository.commitEvents({remote(1, addCategory(u"A"_qs)), remote(2, addSession(u"Write"_qs)),
                                   remote(3, addCategory(u"C"_qs))},
                                  false);
    const QFuture<void> second = f.repository.commitEvents({remote(4, addCategory(u"B"_qs))}, false);
    QVERIFY(!second.isFinished());

    gate.open();
    await(second);

    QVERIFY(first.isFinished());
    QCOMPARE(f.categories(), (QStringList{defaultCategory(), u"A Work"_qs, u"C Work"_qs, u"B Work"_qs}));
    QCOMPARE(f.storedSessions(), QStringList{remoteId(2) + u" Write ()"_qs});
}

void TestEventBatch::aLocalEditWhileTheBatchWaitsSurvives_data()
{
    QTest::addColumn<int>("batchSecond"); // when the batch's title edit was made, seconds after nine
    QTest::addColumn<bool>("localTitle"); // the edit made here sets the title, else the order
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("order");
    QTest::newRow("another field") << 60 << false << u"Remote"_qs << 5.0;
    QTest::newRow("the same field, edited here later") << -60 << true << u"Local"_qs << 1.0;
    QTest::newRow("the same field, edited there later") << 60 << true << u"Remote"_qs << 1.0;
}

// A category edit of this device made while a batch waits for the store is not undone when the batch writes
// its lists back, nor logged twice; where both set one field, the later edit wins.
void TestEventBatch::aLocalEditWhileTheBatchWaitsSurvives()
{
    QFETCH(int, batchSecond);
    QFETCH(bool, localTitle);
    QFETCH(QString, title);
    QFETCH(double, order);
    CommitFixture f;
    f.commit({remote(-120, addCategory(work))});
    WorkerGate gate(f.dataController->worker());
    const QFuture<void> batch = f.repository.commitEvents(
        {remote(batchSecond, editCategory(changes({{u"id"_qs, work}, {u"title"_qs, u"Remote"_qs}}))),
         remote(batchSecond + 1, addSession(u"Write"_qs, work))},
        false);
    QVERIFY(!batch.isFinished()); // the session waits behind the gate on the store's worker

    OptionalProject local{work};
    if (localTitle)
        local.title = u"Local"_qs;
    else
        local.order = 5.0;
    QVERIFY(f.repository.updateProject(local, *f.categoryById(work)));
    gate.open();
    await(batch);

    const Project after = *f.categoryById(work);
    QCOMPARE(after.title, title);
    QCOMPARE(after.order, std::optional(order));
    QCOMPARE(f.logSize(), 1);
}

// The same for a profile: its other fields are edited here while the batch waits.
void TestEventBatch::aLocalProfileEditWhileTheBatchWaitsSurvives()
{
    CommitFixture f;
    const Profile evening = CommitFixture::profile(u"P1"_qs, u"Evening"_qs);
    f.commit({remote(-120, addProfiles({evening}))});
    WorkerGate gate(f.dataController->worker());
    const QFuture<void> batch = f.repository.commitEvents(
        {remote(60, editProfiles({changes({{u"id"_qs, u"P1"_qs}, {u"name"_qs, u"Late evening"_qs}})})),
         remote(61, addSession(u"Write"_qs))},
        false);
    QVERIFY(!batch.isFinished());

    Profile longer = evening;
    longer.setting.sessionDuration = 50;
    f.repository.updateProfile(longer, evening);
    gate.open();
    await(batch);

    const QList<Profile> profiles = f.settingModelContainer->profiles();
    const auto edited = std::find_if(profiles.cbegin(), profiles.cend(),
                                     [](const Profile& profile) { return profile.id == u"P1"; });
    QVERIFY(edited != profiles.cend());
    QCOMPARE(edited->name, u"Late evening"_qs);
    QCOMPARE(edited->setting.sessionDuration, std::optional<qint64>(50));
    QCOMPARE(f.logSize(), 1);
}

void TestEventBatch::liveAndReplayedGiveEqualStores_data()
{
    QTest::addColumn<Events>("events"); // in the order they arrive
    QTest::addColumn<int>("sessions");  // stored in the end
    const QString x = u"X"_qs;
    SessionTaskStructOptional moved;
    moved.id = remoteId(2);
    moved.projectId = x;
    SessionTaskStructOptional renamed;
    renamed.id = remoteId(4);
    renamed.name = u"Renamed"_qs;
    QTest::newRow("added after the deletion, the category back")
        << Events{remote(1, addCategory(x)), remote(2, deleteCategory(x)), remote(3, addCategory(x)),
                  remote(4, addSession(u"Write"_qs, x))}
        << 1;
    QTest::newRow("moved in after the deletion, the category back")
        << Events{remote(1, addCategory(x)), remote(2, addSession(u"Write"_qs)), remote(3, deleteCategory(x)),
                  remote(4, addCategory(x)), remote(5, EventObject::Session(SessionType::EditSession{moved}))}
        << 1;
    QTest::newRow("edited after the deletion, the category back")
        << Events{remote(1, addCategory(x)), remote(2, deleteCategory(x)), remote(3, addCategory(x)),
                  remote(4, addSession(u"Write"_qs, x)),
                  remote(5, EventObject::Session(SessionType::EditSession{renamed}))}
        << 1;
    QTest::newRow("added before the deletion, the category back")
        << Events{remote(1, addCategory(x)), remote(2, addSession(u"Write"_qs, x)),
                  remote(3, deleteCategory(x)), remote(4, addCategory(x))}
        << 0;
    // Recorded work filed by a device that had not heard of the deletion: kept, under the default category.
    QTest::newRow("added after the deletion, the category gone")
        << Events{remote(1, addCategory(x)), remote(2, deleteCategory(x)),
                  remote(3, addSession(u"Write"_qs, x))}
        << 1;
}

// Replaying the log gives the stores the live commits gave: the categories alone (as the composition root's
// category rebuild does, over the stored sessions), everything over emptied stores, and everything again
// over what is there.
void TestEventBatch::liveAndReplayedGiveEqualStores()
{
    QFETCH(Events, events);
    QFETCH(int, sessions);
    CommitFixture f;
    for (const EventSource& event : events)
        QVERIFY(await(f.repository.commitRemoteEvents(reply({received(event)}))));
    const QStringList live = f.snapshot(true);
    QCOMPARE(f.storedSessions().size(), sessions);

    f.projectService->reset();
    const auto categories = await(f.repository.getEventSourcesOfObject(u"PROJECT"_qs));
    QVERIFY(categories);
    f.commit(*categories, true);
    QCOMPARE(f.snapshot(true), live);

    emptyTheStores(f);
    f.commit(wholeLog(f), true);
    QCOMPARE(f.snapshot(true), live);

    f.commit(wholeLog(f), true);
    QCOMPARE(f.snapshot(true), live);
}

QTEST_GUILESS_MAIN(TestEventBatch)
#include "test_event_batch.moc"
