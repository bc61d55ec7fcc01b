// The sync status on virtual time: the channel's status mapped, local events counted and debounced into one
// sync request, the count after a sync taken from the log, the network monitor's two reports, the display
// text and what is kept across a restart.
#include "ReachableFixture.h"

#include "app/model/Localization.h"
#include "app/model/date/DateFormatter.h"
#include "app/store/DataController.h"
#include "app/sync/EventController.h"
#include "app/sync/EventSourceDBStorage.h"
#include "app/sync/Reachable.h"
#include "platform/defaults/UserDefaults.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace kairu::test;
using Events = EventController::Events;
using StateKind = Reachable::State::Kind;

namespace {

template <class T> T awaitResult(const QFuture<T>& future)
{
    [&] { QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 20'000); }();
    return future.result();
}

} // namespace

// Each slot builds its own StatusFixture and Reachable, so no slot depends on what another left
// behind; only the installed translations are shared. Virtual time moves just when a slot calls
// advance() or sets the clock, while processEvents() delivers what is queued without moving it.
class TestReachable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The description rows compare whole display texts, so the translations have to be in place
    // before any slot runs. Qt Test calls this slot first and skips the others if it fails.
    void initTestCase() { QVERIFY(installTranslations(*QCoreApplication::instance())); }
    void followsTheChannel();
    void burstOfEventsLeadsToOneSync();
    void finishedSyncingCountsWhatStillWaits_data();
    void finishedSyncingCountsWhatStillWaits();
    void eventAfterFinishedSyncingIsNotCleared();
    void countKeptAcrossRestart();
    void network();
    void withoutMonitor();
    void description_data();
    void description();
    void resetWritesZeroAgain();
};

void TestReachable::followsTheChannel()
{
    StatusFixture f;
    auto reachable = f.make();
    QSignalSpy states(reachable.get(), &Reachable::stateChanged);
    QCoreApplication::processEvents(); // the channel's current status comes on the next turn
    QCOMPARE(states.count(), 1);
    QVERIFY(reachable->state() == Reachable::State::Offline());
    f.channel.signIn();
    QCoreApplication::processEvents();
    // The expected date is read from the channel's own status, so the comparison also shows that
    // the date of the next attempt is passed on unchanged.
    QCOMPARE(reachable->state(), Reachable::State::AttemptToConnect(f.channel.channel.status().date()));
    f.channel.attempt();
    QCoreApplication::processEvents();
    QCOMPARE(reachable->state(), Reachable::State::Syncing());
    f.channel.socket()->serverOpens();
    QCoreApplication::processEvents();
    // No virtual time has passed since the socket opened, so the clock's present time is exactly
    // the date the state must carry.
    QCOMPARE(reachable->state(), Reachable::State::UpToDate(f.channel.clock.now()));
    // The same status twice is published twice.
    const int before = states.count();
    // One event passes through two channel statuses that both map to Offline. The count rises by 2
    // because equal states are not merged, so a listener must cope with repeats.
    f.channel.channel.send(WebsocketManager::Event::userNotAuthorized());
    QCoreApplication::processEvents();
    QVERIFY(reachable->state() == Reachable::State::Offline());
    QCOMPARE(states.count(), before + 2); // disconnected, then notAuthorized
}

// Two waits of 200 ms lie one after the other. The events come at 0, 30, 60, 90 and 120 ms and the
// loop ends at 150 ms. The status asks at 320 ms, which is 120 + 200, and the channel sends at 520
// ms. The test therefore stops at 519 ms to see nothing sent and then moves on by 1 ms.
void TestReachable::burstOfEventsLeadsToOneSync()
{
    StatusFixture f;
    auto reachable = f.make();
    f.channel.connect();
    // One full debounce passes before the baseline is read, so a request caused by connecting is
    // not mistaken for one caused by the burst.
    f.advance(200);
    const int before = f.sentRequests();
    for (int i = 1; i <= 5; ++i) {
        f.eventController.send(Events::DidEvent);
        QCOMPARE(reachable->itemsToSync(), i);
        f.advance(30);
    }
    // 200 ms after the fifth event the status asks, and the channel debounces once more.
    f.advance(170 + 199);
    QCOMPARE(f.sentRequests(), before);
    f.advance(1);
    QCOMPARE(f.sentRequests(), before + 1);
    // A long quiet stretch shows that the other four events left no request of their own behind.
    f.advance(5000);
    QCOMPARE(f.sentRequests(), before + 1);
    // Sending a request does not lower the count. No FinishedSyncing arrived, so the stored value
    // is still the full 5.
    QCOMPARE(f.defaults->integerForKey(Reachable::itemsToSyncKey), 5);
}

void TestReachable::finishedSyncingCountsWhatStillWaits_data()
{
    QTest::addColumn<int>("acknowledged");
    QTest::addColumn<int>("unsent");
    QTest::newRow("everything acknowledged") << 3 << 0;
    QTest::newRow("made while the request was under way") << 3 << 2;
}

// The event at 0 ms would ask at 200 ms, but the finished sync at 100 ms takes over that wait. The
// log is counted at 300 ms, and a request leaves at 500 ms only if something is still unsent. The
// last two parts repeat the finished sync, first with the same number left and then with fewer.
void TestReachable::finishedSyncingCountsWhatStillWaits()
{
    QFETCH(int, acknowledged);
    QFETCH(int, unsent);
    StatusFixture f;
    auto reachable = f.make();
    f.channel.connect();
    f.advance(200);
    const int before = f.sentRequests();
    f.logOwnEvents(acknowledged);
    // The order matters: the position gets an id generated after the acknowledged events and
    // before the unsent ones, so only the latter lie beyond it. Logging both groups first would
    // make the unsent count 0.
    f.eventController.setSyncMetadata(SyncMetadata{u"T"_qs, f.eventController.generateId()});
    f.logOwnEvents(unsent);
    f.eventController.send(Events::DidEvent);
    // The count is 1 although the log holds 3 or 5 events: DidEvent adds one per signal and does
    // not look at the log.
    QCOMPARE(reachable->itemsToSync(), 1);
    QCOMPARE(reachable->state(), Reachable::State::Syncing()); // connected, but something waits
    f.advance(100);
    f.eventController.send(Events::FinishedSyncing);
    // FinishedSyncing does not clear the count at once; the old value stands until the debounced
    // recount.
    QCOMPARE(reachable->itemsToSync(), 1);
    f.advance(200);
    // The recount may need further turns of the event loop after the virtual wait is over, so the
    // value is polled for.
    QTRY_COMPARE(reachable->itemsToSync(), unsent);
    // What still waits is asked for once; the channel debounces that request too.
    const int asked = unsent > 0 ? 1 : 0;
    f.advance(199);
    QCOMPARE(f.sentRequests(), before);
    f.advance(1);
    QCOMPARE(f.sentRequests(), before + asked);
    QCOMPARE(reachable->state().kind(), unsent > 0 ? StateKind::Syncing : StateKind::UpToDate);

    // A reply that again leaves them waiting does not start a loop.
    QSignalSpy counted(reachable.get(), &Reachable::itemsToSyncChanged);
    f.eventController.send(Events::FinishedSyncing);
    f.advance(200);
    QTRY_COMPARE(counted.count(), 1);
    f.advance(5000);
    QCOMPARE(f.sentRequests(), before + asked);
    QCOMPARE(reachable->itemsToSync(), unsent);

    // A reply that took some of them (the request asked for went nowhere; a later one was answered): what
    // is left is asked for again.
    if (unsent > 1) {
        // With 3 acknowledged events, index 3 is the first unsent one. Moving the position there
        // leaves 2 - 1 = 1 event waiting, and this smaller number is what allows a new request.
        f.eventController.setSyncMetadata(SyncMetadata{u"T"_qs, f.logged.at(acknowledged)});
        f.eventController.send(Events::FinishedSyncing);
        f.advance(200);
        QTRY_COMPARE(reachable->itemsToSync(), unsent - 1);
        f.advance(200);
        QCOMPARE(f.sentRequests(), before + asked + 1);
    }
}

// The finished sync is at 0 ms and the event at 100 ms, inside its wait. The wait starts again
// from the event, so the status asks at 300 ms and the channel sends at 500 ms. This test logs
// nothing itself, so the 1 that remains comes from the event and not from a recount.
void TestReachable::eventAfterFinishedSyncingIsNotCleared()
{
    StatusFixture f;
    auto reachable = f.make();
    f.channel.connect();
    f.advance(200);
    const int before = f.sentRequests();
    f.eventController.send(Events::FinishedSyncing);
    f.advance(100);
    f.eventController.send(Events::DidEvent);
    f.advance(200 + 200);
    QCOMPARE(reachable->itemsToSync(), 1);
    QCOMPARE(f.sentRequests(), before + 1);
}

void TestReachable::countKeptAcrossRestart()
{
    StatusFixture f;
    // Both keys are written before make(), because the new object takes its starting count and
    // date from the defaults. The next event then counts on from 7 to 8 and is stored at once.
    f.defaults->setInteger(Reachable::itemsToSyncKey, 7);
    const QDateTime synced = QDateTime(QDate(2024, 4, 30), QTime(8, 0), Qt::UTC);
    f.defaults->setDate(Reachable::lastSyncDateKey, synced);
    auto reachable = f.make();
    QCOMPARE(reachable->itemsToSync(), 7);
    QCOMPARE(reachable->lastSyncDate(), synced);
    f.eventController.send(Events::DidEvent);
    QCOMPARE(reachable->itemsToSync(), 8);
    QCOMPARE(f.defaults->integerForKey(Reachable::itemsToSyncKey), 8);
    reachable->setLastSyncDate(std::nullopt); // an empty date leaves the stored one
    QCOMPARE(f.defaults->dateForKey(Reachable::lastSyncDateKey), synced);
}

void TestReachable::network()
{
    StatusFixture f;
    auto reachable = f.make();
    QCOMPARE(reachable->onlineStatus(), u"offline"_qs);
    f.channel.connect();
    f.advance(200);
    QVERIFY(reachable->state().kind() == StateKind::UpToDate);

    f.monitor->unreachable(); // at once, although the channel still says connected
    QVERIFY(reachable->state() == Reachable::State::Offline());
    QCOMPARE(reachable->onlineStatus(), u"offline"_qs);

    // Back: the channel is asked for an exchange before the status says online; the state waits for it.
    const int before = f.sentRequests();
    // The start value -1 can't be a request count, so it would show that the signal never came.
    // The lambda records how many requests had been sent at the moment the status changed.
    int sentWhenOnline = -1;
    connect(reachable.get(), &Reachable::onlineStatusChanged, this,
            [&] { sentWhenOnline = f.sentRequests(); });
    // No virtual time passes between this report and the check, so the request goes out at once
    // and does not wait for the 200 ms debounce.
    f.monitor->reachable();
    QCOMPARE(sentWhenOnline, before + 1);
    QCOMPARE(reachable->onlineStatus(), u"online"_qs);
    QVERIFY(reachable->state() == Reachable::State::Offline());
    // The server's answer, even with no new events, is what brings the state back to UpToDate; the
    // monitor's report alone left it at Offline.
    f.channel.socket()->serverSends(
        uR"({"type":"V1/SERVER_SYNC","payload":{"sync_token":"T","client_last_sync_id":"","new_events":[]}})"_qs);
    QCoreApplication::processEvents();
    QVERIFY(reachable->state().kind() == StateKind::UpToDate);
}

void TestReachable::withoutMonitor()
{
    StatusFixture f(false);
    // The expected message has to be registered before make(), which is where it is logged. Qt
    // Test also fails the slot if the message does not appear.
    QTest::ignoreMessage(QtInfoMsg, "Unable to start notifier");
    auto reachable = f.make();
    f.channel.signIn();
    QCoreApplication::processEvents();
    // The state still follows the channel when there is no monitor; only the online status stays
    // at its starting value.
    QVERIFY(reachable->state().kind() == StateKind::AttemptToConnect);
    QCOMPARE(reachable->onlineStatus(), u"offline"_qs);
}

void TestReachable::description_data()
{
    QTest::addColumn<Reachable::State>("state");
    // A negative value reads the text before the state's date: -10'000 is ten seconds ahead of a
    // planned attempt, while 400 is just after it. Within 0.4 s on either side the countdown gives
    // way to the plain syncing text.
    QTest::addColumn<qint64>("readAfterMs"); // from the state's date
    QTest::addColumn<QString>("pattern");
    const QDateTime at = ChannelFixture::start();
    QTest::newRow("up to date, no date") << Reachable::State::UpToDate(std::nullopt) << 0LL << "^-$";
    QTest::newRow("up to date, just now") << Reachable::State::UpToDate(at) << 500LL << "^Syncing…$";
    // The date text comes from the formatter itself and is escaped, so that characters such as
    // dots or brackets in it are matched literally.
    QTest::newRow("up to date, minutes ago")
        << Reachable::State::UpToDate(at) << 180'000LL
        << u"^Last sync "_qs + QRegularExpression::escape(DateFormatter::compactRelative().string(at)) + u'$';
    QTest::newRow("attempt in 10 s") << Reachable::State::AttemptToConnect(at) << -10'000LL
                                     << "^Trying to sync .*10.*$";
    QTest::newRow("attempt in 0.4 s") << Reachable::State::AttemptToConnect(at) << -400LL << "^Syncing…$";
    QTest::newRow("attempt 0.4 s late") << Reachable::State::AttemptToConnect(at) << 400LL << "^Syncing…$";
    QTest::newRow("syncing") << Reachable::State::Syncing() << 0LL << "^Syncing…$";
    QTest::newRow("offline") << Reachable::State::Offline() << 0LL << "^May not be up to date$";
}

void TestReachable::description()
{
    QFETCH(Reachable::State, state);
    QFETCH(qint64, readAfterMs);
    QFETCH(QString, pattern);
    StatusFixture f;
    auto reachable = f.make();
    QCoreApplication::processEvents();
    // The channel's first status has been delivered by now. Setting the state any earlier would
    // let that status overwrite it.
    reachable->setState(state);
    f.channel.clock.set(ChannelFixture::start().addMSecs(readAfterMs));
    QVERIFY2(QRegularExpression(pattern).match(reachable->description()).hasMatch(),
             qPrintable(reachable->description()));
}

void TestReachable::resetWritesZeroAgain()
{
    StatusFixture f;
    auto reachable = f.make();
    QSignalSpy counts(reachable.get(), &Reachable::itemsToSyncChanged);
    // The key is removed first, so a valid object afterwards can only have been written by
    // reset(). The count was already 0, yet the signal is still expected once.
    f.defaults->removeObject(Reachable::itemsToSyncKey);
    reachable->reset();
    QCOMPARE(counts.count(), 1);
    QVERIFY(f.defaults->object(Reachable::itemsToSyncKey).isValid());
    QCOMPARE(f.defaults->integerForKey(Reachable::itemsToSyncKey), 0);
}

QTEST_MAIN(TestReachable)
#include "test_reachable.moc"
