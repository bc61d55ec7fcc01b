/*
 * Pins down the event ids an EventController makes: a 14-digit UTC second, a dot, a base-36
 * counter padded to five characters, an @ and the actor id. Many tests build a ClockFixture, move
 * its manual clock by hand and compare the next id with an expected text, so a change in counting
 * or format shows at once. Others cover what surrounds the ids: reading them back, the stored sync
 * position, the actor's identity, signals, and two threads drawing from one controller. The rule
 * behind them is that one controller's ids sort as plain text in the order they were made.
 */
#include "app/sync/EventController.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/defaults/UserDefaultsRepository.h"
#include "platform/time/Clock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimeZone>

using namespace kairu;

namespace {

// 2024-05-01 09:00:00 UTC and its stamp.
const QDateTime nine = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
// Spelled out, not computed, so expectations built on it do not depend on hlcTimeStamp.
const QString nineStamp = QStringLiteral("20240501090000");

// Builds expected stamps with the function under test, so they mean something only while
// stampsAreUtcDigits passes, which compares hlcTimeStamp with literal text. Negative seconds lie
// before nine: stampAt(-10) is 20240501085950.
QString stampAt(qint64 secondsAfterNine)
{
    return hlcTimeStamp(nine.addSecs(secondsAfterNine));
}

// A controller on in-memory repositories and a manual clock at nine.
struct ClockFixture
{
    // The first two arguments are the two ids the controller can resume from; with both empty it
    // starts from the clock alone.
    explicit ClockFixture(const QString& lastSyncId = {}, const QString& lastLoggedEventId = {},
                          const QString& actorId = QStringLiteral("ME"))
        : syncMetadata(std::make_shared<InMemoryRepository<SyncMetadata>>(SyncMetadata{{}, lastSyncId},
                                                                          SyncMetadata{})),
          actorIds(std::make_shared<InMemoryRepository<QString>>(actorId, QString())),
          controller(syncMetadata, actorIds, clock, lastLoggedEventId)
    {
    }

    std::shared_ptr<InMemoryRepository<SyncMetadata>> syncMetadata;
    // Shared with the controller, so a test can look at what it stored, as
    // emptyActorIsReplacedAndKept does.
    std::shared_ptr<InMemoryRepository<QString>> actorIds;
    // Must stay above the controller: members are initialised in declaration order, and the
    // controller is built from this clock. Tests move the clock afterwards, and the controller
    // sees the new time.
    ManualClock clock{nine};
    EventController controller;
};

} // namespace

// Qt Test pairs slots by name: a slot ending in _data fills a table first, then its partner runs
// once for each row and reads it through QFETCH. A slot without that ending is run as a test.
class TestEventClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stampsAreUtcDigits_data();
    void stampsAreUtcDigits();
    void countsInBase36WithinASecond_data();
    void countsInBase36WithinASecond();
    void nextSecondStartsAtZero();
    void wallClockSetBack();
    void resumesAfterTheLaterOfPositionAndLog_data();
    void resumesAfterTheLaterOfPositionAndLog();
    void receivedIdsMoveTheClockForward_data();
    void receivedIdsMoveTheClockForward();
    void parsing_data();
    void parsing();
    void idsRoundTrip();
    void longCountersNoLongerSort();
    void emptyActorIsReplacedAndKept();
    void resetStartsAFreshIdentity();
    void syncPositionIsStoredAndAnnounced();
    void eventsReachOnlyPresentSubscribers();
    void twoThreadsNeverMakeTheSameId();
};

void TestEventClock::stampsAreUtcDigits_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("stamp");
    QTest::newRow("utc") << nine << nineStamp;
    QTest::newRow("leap day, last second")
        << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC) << u"20240229235959"_qs;
    // 01:30 two hours east of UTC is 23:30 the day before, so the date and even the year change.
    QTest::newRow("offset converts to utc")
        << QDateTime(QDate(2024, 1, 1), QTime(1, 30), QTimeZone(2 * 3600)) << u"20231231233000"_qs;
    // Fractions are cut, not rounded: 09:00:00.999 still belongs to 09:00:00.
    QTest::newRow("fraction drops") << nine.addMSecs(999) << nineStamp;
    QTest::newRow("epoch") << QDateTime::fromSecsSinceEpoch(0, Qt::UTC) << u"19700101000000"_qs;
    // The second is rounded down, not toward zero: -0.5 s lies in second -1. Cutting toward zero
    // would give the stamp of the epoch itself.
    QTest::newRow("half a second before epoch")
        << QDateTime::fromMSecsSinceEpoch(-500, Qt::UTC) << u"19691231235959"_qs;
    // A five-digit year would make a stamp of 15 characters and break the fixed width that text
    // order rests on, so the result is an empty string.
    QTest::newRow("year 10000 has no stamp")
        << QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC) << QString();
    QTest::newRow("invalid") << QDateTime() << QString();
}

void TestEventClock::stampsAreUtcDigits()
{
    QFETCH(QDateTime, date);
    QFETCH(QString, stamp);
    QCOMPARE(hlcTimeStamp(date), stamp);
}

void TestEventClock::countsInBase36WithinASecond_data()
{
    QTest::addColumn<int>("ids");
    QTest::addColumn<QString>("lastCounter");
    // The clock starts at nine with counter 0, so the first id of that second already counts 1.
    QTest::newRow("first") << 1 << u"00001"_qs;
    QTest::newRow("ninth") << 9 << u"00009"_qs;
    // Digits come before lower-case letters in character order, so the step from 9 to a keeps ids
    // sorted as text.
    QTest::newRow("tenth is a letter") << 10 << u"0000a"_qs;
    QTest::newRow("last one-digit") << 35 << u"0000z"_qs;
    QTest::newRow("carry") << 36 << u"00010"_qs;
    // 36 * 36 = 1296, which is 100 in base 36 and 00100 once padded.
    QTest::newRow("second carry") << 36 * 36 << u"00100"_qs;
}

void TestEventClock::countsInBase36WithinASecond()
{
    QFETCH(int, ids);
    QFETCH(QString, lastCounter);
    ClockFixture f;
    QString previous;
    QString id;
    for (int i = 0; i < ids; ++i) {
        id = f.controller.generateId();
        // Order is checked at every step, so the carries are covered and not just the last id. The
        // first pass compares with an empty string, which sorts before the id.
        QVERIFY2(id > previous, qPrintable(id));
        previous = id;
    }
    QCOMPARE(id, nineStamp + u'.' + lastCounter + u"@ME");
}

// A later second restarts the counter at 0, unlike the second the controller starts in, where the
// first id counts 1.
void TestEventClock::nextSecondStartsAtZero()
{
    ClockFixture f;
    f.controller.generateId();
    f.controller.generateId();
    // Milliseconds: this lands on 09:00:01.000, and the 500 added further down stay within that
    // second, so the counter goes from 0 to 1.
    f.clock.advance(1000);
    QCOMPARE(f.controller.generateId(), stampAt(1) + u".00000@ME");
    f.clock.advance(500); // same second
    QCOMPARE(f.controller.generateId(), stampAt(1) + u".00001@ME");
}

// When the wall clock falls behind the last id, the stamp stays where it was and only the counter
// moves. Following the clock back would make new ids sort before older ones.
void TestEventClock::wallClockSetBack()
{
    ClockFixture f;
    QCOMPARE(f.controller.generateId(), nineStamp + u".00001@ME");
    f.clock.advance(-3600 * 1000);
    QCOMPARE(f.controller.generateId(), nineStamp + u".00002@ME");
    QCOMPARE(f.controller.generateId(), nineStamp + u".00003@ME");
    // The wall clock is now one second past the last stamp, so the stamp follows it again and the
    // counter restarts.
    f.clock.set(nine.addSecs(1));
    QCOMPARE(f.controller.generateId(), stampAt(1) + u".00000@ME");
}

void TestEventClock::resumesAfterTheLaterOfPositionAndLog_data()
{
    QTest::addColumn<QString>("lastSyncId");
    QTest::addColumn<QString>("lastLoggedId");
    QTest::addColumn<QString>("firstId");
    // Ahead of the manual clock, so a stored id with this stamp must win over the wall clock.
    const QString minuteAhead = stampAt(60);
    QTest::newRow("nothing stored") << QString() << QString() << nineStamp + u".00001@ME";
    QTest::newRow("position ahead of the device clock")
        << minuteAhead + u".00007@ME" << QString() << minuteAhead + u".00008@ME";
    QTest::newRow("restart in the same second")
        << QString() << nineStamp + u".00005@ME" << nineStamp + u".00006@ME";
    // The counter a is 10, so b follows. The stored id's actor OLD is not taken over.
    QTest::newRow("log later than the position")
        << stampAt(-10) + u".00003@ME" << nineStamp + u".0000a@OLD" << nineStamp + u".0000b@ME";
    QTest::newRow("position later than the log")
        << minuteAhead + u".00000@ME" << nineStamp + u".00009@ME" << minuteAhead + u".00001@ME";
    // Both ids lie before nine, so nine is a new second and starts at 0. With nothing stored the
    // controller already stands in nine, which is why that row expects 1.
    QTest::newRow("older ids give way to the wall clock")
        << stampAt(-10) + u".00003@ME" << stampAt(-5) + u".00001@ME" << nineStamp + u".00000@ME";
    // A position that is no id would otherwise stamp every later id with its text.
    QTest::newRow("position that is no id") << u"zzzz"_qs << QString() << nineStamp + u".00001@ME";
    // The ~ sorts after digits, so a plain text comparison would prefer it to the log's id.
    QTest::newRow("position that is no id, log holds one")
        << u"~"_qs << nineStamp + u".00002@ME" << nineStamp + u".00003@ME";
}

void TestEventClock::resumesAfterTheLaterOfPositionAndLog()
{
    QFETCH(QString, lastSyncId);
    QFETCH(QString, lastLoggedId);
    QFETCH(QString, firstId);
    ClockFixture f(lastSyncId, lastLoggedId);
    QCOMPARE(f.controller.generateId(), firstId);
}

void TestEventClock::receivedIdsMoveTheClockForward_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("nextId");
    QTest::addColumn<bool>("farAhead");
    // The clock has made nine.00003 when the id arrives.
    QTest::newRow("sender's clock ahead")
        << stampAt(5) + u".00002@B" << true << stampAt(5) + u".00003@ME" << false;
    // z is 35; the next count, 36, is written 10.
    QTest::newRow("same second, higher counter")
        << nineStamp + u".0000z@B" << true << nineStamp + u".00010@ME" << false;
    // ZZ sorts after ME, so with an equal counter the next id would sort before the received one.
    // The counter has to rise.
    QTest::newRow("same second and counter")
        << nineStamp + u".00003@ZZ" << true << nineStamp + u".00004@ME" << false;
    // An older id moves nothing, and receiving uses up no count: 3 is followed by 4.
    QTest::newRow("sender's clock behind")
        << stampAt(-5) + u".00009@B" << true << nineStamp + u".00004@ME" << false;
    QTest::newRow("no id") << u"~"_qs << false << nineStamp + u".00004@ME" << false;
    QTest::newRow("stamp of letters")
        << u"2024050109000x.00001@B"_qs << false << nineStamp + u".00004@ME" << false;
    // Taken in up to a day ahead; beyond, the clock stops at now + 24 h.
    const int day = 24 * 3600;
    QTest::newRow("a day ahead") << stampAt(day) + u".00002@B" << true << stampAt(day) + u".00003@ME"
                                 << false;
    // One second past the limit, the id is still accepted, but the clock stops at the limit with
    // counter 0 and the flag reports it. The received counter 2 is not used, so the next id counts
    // 1.
    QTest::newRow("a day and a second ahead")
        << stampAt(day + 1) + u".00002@B" << true << stampAt(day) + u".00001@ME" << true;
    QTest::newRow("years ahead") << u"20990101000000.00002@B"_qs << true << stampAt(day) + u".00001@ME"
                                 << true;
}

void TestEventClock::receivedIdsMoveTheClockForward()
{
    QFETCH(QString, received);
    QFETCH(bool, valid);
    QFETCH(QString, nextId);
    QFETCH(bool, farAhead);
    ClockFixture f;
    for (int i = 0; i < 3; ++i)
        f.controller.generateId();
    // Starts as the opposite of what is expected, so a receive() that never writes the flag fails
    // the comparison.
    bool ahead = !farAhead;
    const auto taken = f.controller.receive(received, &ahead);
    QCOMPARE(taken.has_value(), valid);
    if (!valid)
        QVERIFY(taken.error() == EventIdError::invalidEventId);
    else
        QCOMPARE(ahead, farAhead);
    const QString next = f.controller.generateId();
    QCOMPARE(next, nextId);
    // Left out for ids too far ahead, since the next id stays at the limit and sorts before them.
    // The first 21 characters are stamp, dot, counter and @ (14 + 1 + 5 + 1), so the second
    // comparison sets the actor aside.
    if (valid && !farAhead)
        QVERIFY(next > received || next.left(21) > received.left(21));
}

void TestEventClock::parsing_data()
{
    QTest::addColumn<QString>("text");
    // lenient and strict say whether convertStringIdToHLC and parseEventId accept the text. ts,
    // seq and actor are what the lenient reading yields, and are not compared where it fails.
    QTest::addColumn<bool>("lenient");
    QTest::addColumn<QString>("ts");
    QTest::addColumn<qint64>("seq");
    QTest::addColumn<QString>("actor");
    QTest::addColumn<bool>("strict");
    const QString uuid = u"0F8C3E1A-2B4D-4C6E-8F10-123456789ABC"_qs;
    QTest::newRow("made here") << nineStamp + u".0000a@" + uuid << true << nineStamp << 10LL << uuid << true;
    // 100000 in base 36 is 36^5 = 60466176. The strict form allows this sixth character, which a
    // counter needs once it passes zzzzz.
    QTest::newRow("six-character counter")
        << nineStamp + u".100000@A" << true << nineStamp << 60466176LL << u"A"_qs << true;
    QTest::newRow("actor with underscore")
        << nineStamp + u".00000@a_b-C" << true << nineStamp << 0LL << u"a_b-C"_qs << true;
    QTest::newRow("empty") << QString() << false << QString() << 0LL << QString() << false;
    QTest::newRow("separators only") << u"@.@"_qs << false << QString() << 0LL << QString() << false;
    QTest::newRow("counter not base 36")
        << nineStamp + u".0000!@A" << false << QString() << 0LL << QString() << false;
    // Fourteen z stand for 36^14 - 1, about 6.1e21, while a qint64 ends near 9.2e18. Reading must
    // fail and not wrap around.
    QTest::newRow("counter too large for 64 bits")
        << nineStamp + u".zzzzzzzzzzzzzz@A" << false << QString() << 0LL << QString() << false;
    // The lenient reading keeps what the legacy sync relied on; ids from outside must have the exact form.
    QTest::newRow("upper-case counter")
        << nineStamp + u".0000A@B" << true << nineStamp << 10LL << u"B"_qs << false;
    QTest::newRow("signed counter") << nineStamp + u".-0001@B" << true << nineStamp << -1LL << u"B"_qs
                                    << false;
    QTest::newRow("short counter") << nineStamp + u".1@B" << true << nineStamp << 1LL << u"B"_qs << false;
    // 36^12 still fits in a qint64, so the lenient reading returns it exactly; the strict one
    // refuses a counter this long.
    QTest::newRow("thirteen-character counter")
        << nineStamp + u".1000000000000@B" << true << nineStamp << 4738381338321616896LL << u"B"_qs << false;
    // With no separators the one word serves as stamp, counter and actor. As a number it is 10 *
    // 1296 + 11 * 36 + 12 = 13368.
    QTest::newRow("one base-36 word") << u"abc"_qs << true << u"abc"_qs << 13368LL << u"abc"_qs << false;
    // The lenient reading takes what follows the last @ as the actor.
    QTest::newRow("second @ in the actor")
        << nineStamp + u".00001@A@B" << true << nineStamp << 1LL << u"B"_qs << false;
    QTest::newRow("short stamp") << u"2024050109000.00001@B"_qs << true << u"2024050109000"_qs << 1LL
                                 << u"B"_qs << false;
    // The empty part after the @ does not count, so stamp and counter together end up as the
    // actor.
    QTest::newRow("no actor") << nineStamp + u".00001@" << true << nineStamp << 1LL << nineStamp + u".00001"
                              << false;
    QTest::newRow("actor with a space")
        << nineStamp + u".00001@A B" << true << nineStamp << 1LL << u"A B"_qs << false;
}

void TestEventClock::parsing()
{
    QFETCH(QString, text);
    QFETCH(bool, lenient);
    QFETCH(QString, ts);
    QFETCH(qint64, seq);
    QFETCH(QString, actor);
    QFETCH(bool, strict);
    const auto parsed = EventController::convertStringIdToHLC(text);
    QCOMPARE(parsed.has_value(), lenient);
    // A failed QCOMPARE returns from the test, so parsed holds a value here whenever a row expects
    // one.
    if (lenient) {
        QCOMPARE(parsed->ts, ts);
        QCOMPARE(parsed->seq, seq);
        QCOMPARE(parsed->actorId, actor);
    }
    const auto exact = EventController::parseEventId(text);
    QCOMPARE(exact.has_value(), strict);
    // The rows with strict set also have lenient set, so parsed can be dereferenced, and both
    // readings must agree.
    if (strict)
        QVERIFY(*exact == *parsed);
}

void TestEventClock::idsRoundTrip()
{
    ClockFixture f(QString(), QString(), u"0F8C3E1A-2B4D-4C6E-8F10-123456789ABC"_qs);
    // Forty ids pass the carry from 0000z to 00010.
    for (int i = 0; i < 40; ++i) {
        const QString id = f.controller.generateId();
        // 14 stamp digits, a dot, 5 counter characters, an @ and a 36-character UUID.
        QCOMPARE(id.size(), 57);
        const auto hlc = EventController::convertStringIdToHLC(id);
        QVERIFY(hlc);
        QVERIFY(*hlc == f.controller.lastHLC());
        QCOMPARE(EventController::convertHLCToStringId(*hlc), id);
    }
}

void TestEventClock::longCountersNoLongerSort()
{
    // 36^5 is the first counter with six characters. Text order compares the first character, and
    // 1 comes before z, so the larger counter sorts first.
    const QString big =
        EventController::convertHLCToStringId(HLC{nineStamp, 36LL * 36 * 36 * 36 * 36, u"A"_qs});
    const QString small =
        EventController::convertHLCToStringId(HLC{nineStamp, 36LL * 36 * 36 * 36 * 36 - 1, u"A"_qs});
    QCOMPARE(big, nineStamp + u".100000@A");
    QCOMPARE(small, nineStamp + u".zzzzz@A");
    QVERIFY(big < small); // the known limit: 36^5 ids within one second
}

void TestEventClock::emptyActorIsReplacedAndKept()
{
    ClockFixture f{QString(), QString(), QString()};
    const QString actor = f.controller.actorId();
    QVERIFY(QRegularExpression(u"^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"_qs).match(actor).hasMatch());
    // The generated id must be written back, or the next start would find an empty one and become
    // another actor.
    QCOMPARE(f.actorIds->value, actor);
    QVERIFY(f.controller.generateId().endsWith(u'@' + actor));
}

void TestEventClock::resetStartsAFreshIdentity()
{
    QTemporaryDir dir;
    auto defaults = std::make_shared<UserDefaults>(dir.filePath(u"defaults.json"_qs));
    auto actorIds = std::make_shared<UserDefaultsRepository<QString>>(u"actorId"_qs, QString(), defaults);
    ManualClock clock{nine};
    // Saved before the controller is built, so that it resumes from this id. Lying 30 seconds
    // ahead of the clock, it makes the return to nine after reset() visible.
    QVERIFY(syncMetadataRepository(defaults)->save(SyncMetadata{u"token"_qs, stampAt(30) + u".00004@OLD"}));
    EventController controller(syncMetadataRepository(defaults), actorIds, clock);
    const QString before = controller.actorId();
    QCOMPARE(controller.generateId(), stampAt(30) + u".00005@" + before);

    QSignalSpy changed(&controller, &EventController::syncMetadataChanged);
    controller.reset();
    const QString after = controller.actorId();
    QVERIFY(after != before);
    QVERIFY(controller.syncMetadata() == SyncMetadata{});
    QCOMPARE(changed.count(), 1);
    // Checks the stored values as well as the controller's own, since a reset kept only in memory
    // would be undone at the next start.
    QCOMPARE(actorIds->get(), after);
    QVERIFY(syncMetadataRepository(defaults)->get() == SyncMetadata{});
    // The clock restarts at the current second, behind the stored position it had resumed from.
    QCOMPARE(controller.generateId(), nineStamp + u".00001@" + after);
}

void TestEventClock::syncPositionIsStoredAndAnnounced()
{
    QTemporaryDir dir;
    auto defaults = std::make_shared<UserDefaults>(dir.filePath(u"defaults.json"_qs));
    ManualClock clock{nine};
    EventController controller(syncMetadataRepository(defaults),
                               std::make_shared<InMemoryRepository<QString>>(u"ME"_qs, QString()), clock);
    QSignalSpy changed(&controller, &EventController::syncMetadataChanged);
    const SyncMetadata position{u"t-1"_qs, nineStamp + u".00002@ME"};
    controller.setSyncMetadata(position);
    controller.setSyncMetadata(position); // every assignment is announced
    QCOMPARE(changed.count(), 2);
    QVERIFY(changed.last().first().value<SyncMetadata>() == position);
    // Fixes the JSON key names. Renaming one would make a position stored earlier read as nothing.
    QCOMPARE(QJsonDocument::fromJson(*defaults->dataForKey(u"syncMetadata"_qs)).object(),
             (QJsonObject{{"sync_token", "t-1"}, {"last_sync_id", position.lastSyncId}}));
    QVERIFY(controller.property("syncMetadata").value<SyncMetadata>() == position);

    // Both keys are required; a stored value without one reads as nothing stored.
    defaults->setData(u"syncMetadata"_qs, R"({"sync_token":"t-1"})");
    QVERIFY(syncMetadataRepository(defaults)->get() == SyncMetadata{});
}

void TestEventClock::eventsReachOnlyPresentSubscribers()
{
    ClockFixture f;
    QSignalSpy early(&f.controller, &EventController::eventPublisher);
    f.controller.send(EventController::Events::DidEvent);
    // Connected after the first send, so it must miss DidEvent: past events are not replayed.
    QSignalSpy late(&f.controller, &EventController::eventPublisher);
    f.controller.send(EventController::Events::FinishedSyncing);
    QCOMPARE(early.count(), 2);
    QVERIFY(early.at(0).first().value<EventController::Events>() == EventController::Events::DidEvent);
    QCOMPARE(late.count(), 1);
    QVERIFY(late.at(0).first().value<EventController::Events>() == EventController::Events::FinishedSyncing);
}

void TestEventClock::twoThreadsNeverMakeTheSameId()
{
    SystemClock clock;
    EventController controller(
        std::make_shared<InMemoryRepository<SyncMetadata>>(SyncMetadata{}, SyncMetadata{}),
        std::make_shared<InMemoryRepository<QString>>(u"ME"_qs, QString()), clock);
    // Even if all 200,000 ids fell within one second, they would stay far below 36^5, where text
    // order ends.
    constexpr int perThread = 100'000;
    QList<QString> made[2];
    auto make = [&controller](QList<QString>* out) {
        out->reserve(perThread);
        for (int i = 0; i < perThread; ++i)
            out->append(controller.generateId());
    };
    // Each thread fills its own list, so the controller and its clock are what the two share.
    std::unique_ptr<QThread> worker(QThread::create(make, &made[1]));
    worker->start();
    make(&made[0]);
    // The worker must have finished before its list is read.
    QVERIFY(worker->wait());

    QSet<QString> all;
    for (const auto& ids : made) {
        // The ids of one thread must rise in the order it drew them; how the two threads
        // interleave is left open.
        for (qsizetype i = 1; i < ids.size(); ++i)
            QVERIFY2(ids[i - 1] < ids[i], qPrintable(ids[i]));
        for (const QString& id : ids)
            all.insert(id);
    }
    // The set merges duplicates, so one repeated id would leave it short of 200,000.
    QCOMPARE(all.size(), 2 * perThread);
}

// The class is declared in this source file and not in a header, so its moc output has to be
// included after it.
QTEST_GUILESS_MAIN(TestEventClock)
#include "test_event_clock.moc"
