/*
 * Checks how the event log is stored, selected, pruned and read back, using real stores in
 * temporary folders. Most tests build a LogFixture, fill it through insert or execute, and then
 * compare what the queries or the storage calls return with short strings of row names such as
 * "ACD". Two rules run through the expectations: an event counts as own when its local id equals
 * its origin id, and positions are compared as id text, exclusive below and inclusive above. Rows
 * go through one shared context and are saved explicitly. The last two tests build a second
 * controller and a bare store to cover resuming the clock and upgrading the schema.
 */
#include "EventSamples.h"

#include "app/store/DataController.h"
#include "app/store/StoreSchema.h"
#include "app/sync/EventController.h"
#include "app/sync/EventLogQueries.h"
#include "app/sync/EventSourceDBStorage.h"
#include "app/sync/MakeEventController.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ObjectStore.h"
#include "platform/time/Clock.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Fixed in UTC, so the ids derived from it don't depend on the time zone of the machine that runs
// the tests.
const QDateTime nine = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);

// The id made at `second` seconds after nine with counter `seq` by `actor`.
QString eventId(int second, int seq, const char* actor = "ME")
{
    // Seconds and counter both feed the order: eventId(1, 3) comes before eventId(2, 0), although
    // its counter is higher. The default actor matches the one LogFixture gives its controller.
    return EventController::convertHLCToStringId(
        HLC{hlcTimeStamp(nine.addSecs(second)), seq, QString::fromLatin1(actor)});
}

// Blocks the calling thread without running an event loop, so it suits only futures that finish
// without help from this thread.
template <class T> T waitFor(QFuture<T> future)
{
    future.waitForFinished();
    return future.result();
}

// The one payload kind that the pruning test expects to lose rows; deletions and categories have
// to survive it.
EventObject status()
{
    return EventObject::SessionStatus(SessionStatusType::StartSession(sampleStatusPayload()));
}

EventObject deletion(const char* id)
{
    return EventObject::Session(SessionType::DeleteSession{DeleteSessionPayload{QString::fromLatin1(id)}});
}

EventObject category()
{
    return EventObject::Project(ProjectType::AddProject{sampleProject()});
}

// The log every selection test starts from: own events A, C, D, F, G and the received events B and E, whose
// local ids are newer than the origin ids their senders gave them.
struct Row
{
    const char* name;
    QString localEventId;
    QString originEventId;
    EventObject payload;
};

// The rows are listed in ascending local id, so the whole log reads back as "ABCDEFG". C, E and F
// are the status events, and E is the received one among them. G's actor is not the controller's
// "ME", yet the tests expect it to be treated as own, because its two ids are equal.
QList<Row> sampleLog()
{
    return {
        {"A", eventId(1, 1), eventId(1, 1), deletion("S1")},
        {"B", eventId(1, 2), eventId(0, 9, "OTHER"), category()},
        {"C", eventId(1, 3), eventId(1, 3), status()},
        {"D", eventId(2, 0), eventId(2, 0), category()},
        {"E", eventId(2, 1), eventId(1, 5, "OTHER"), status()},
        {"F", eventId(3, 0), eventId(3, 0), status()},
        // Ids compare byte by byte: a lower-case actor sorts after every upper-case one.
        {"G", eventId(3, 0, "a"), eventId(3, 0, "a"), deletion("S2")},
    };
}

// A store in a temporary folder and a controller whose sync position the test sets.
struct LogFixture
{
    // Members are built in this order and each initializer uses those above it: the folder gives
    // the store its paths, and the controller and the store feed the queries. Destruction runs in
    // reverse, so the folder is removed only after dataController is gone. Keep the order when
    // adding members.
    QTemporaryDir dir;
    DataController dataController{dir.filePath(u"group/Kairu.sqlite"_qs),
                                  dir.filePath(u"app/Kairu.sqlite"_qs)};
    ManualClock clock{nine};
    std::shared_ptr<InMemoryRepository<SyncMetadata>> position =
        std::make_shared<InMemoryRepository<SyncMetadata>>(SyncMetadata{}, SyncMetadata{});
    EventController controller{position, std::make_shared<InMemoryRepository<QString>>(u"ME"_qs, QString()),
                               clock};
    EventLogQueries queries{dataController, controller};
    QHash<QString, QString> names; // local id → row name

    // Adds the row to the context without saving; the caller saves once its batch is complete. By
    // default a failing QVERIFY returns from this helper alone: the test is marked as failed, but
    // its remaining lines still run.
    void insert(const QString& localEventId, const QString& originEventId, const EventObject& payload)
    {
        auto row = toEventSourceDBStruct(EventSource(localEventId, originEventId, payload));
        QVERIFY(row);
        QVERIFY(EventSourceDBStorage::insert(*row, dataController.context()));
    }

    void insertSampleLog()
    {
        for (const Row& row : sampleLog()) {
            insert(row.localEventId, row.originEventId, row.payload);
            names.insert(row.localEventId, QString::fromLatin1(row.name));
        }
        QVERIFY(dataController.saveContext());
    }

    // Joins the row names in the order given, so one string comparison checks both the selection
    // and its order. A row that insertSampleLog did not add shows up as "?".
    QString namesOf(const QList<EventSourceDBStruct>& rows) const
    {
        QString out;
        for (const EventSourceDBStruct& row : rows)
            out += names.value(row.localEventId, u"?"_qs);
        return out;
    }

    QString storedNames()
    {
        // An empty lower bound reads the log from its start. A failed read gives "error", which
        // cannot be mistaken for an expected string of capital row letters.
        auto rows = EventSourceDBStorage::get(QString(), dataController.context());
        return rows ? namesOf(toEventSourceDBStructs(*rows)) : u"error"_qs;
    }

    // Runs raw SQL for rows that insert cannot produce, such as broken or absent data. It saves
    // the context each time, which also saves inserts still pending there.
    void execute(const QString& sql, const QVariantList& arguments = {})
    {
        QVERIFY(dataController.context().change(u"EventSourceDB"_qs, sql, arguments));
        QVERIFY(dataController.saveContext());
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot with the _data suffix supplies the rows for
// the slot of the same name. Each run builds its own store, so rows don't leak from one test to
// the next.
class TestEventLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unsentEvents_data();
    void unsentEvents();
    void pruningTakesOnlyAcknowledgedOwnStatusEvents_data();
    void pruningTakesOnlyAcknowledgedOwnStatusEvents();
    void rowsReadBackAsRecords();
    void missingAttributesBecomeEmpty();
    void structsReadWhatTheRowsHold();
    void anOriginIdIsStoredOnce();
    void storedByOriginIdAcrossChunks();
    void wholeLogInLocalOrder();
    void lastLocalIdPassesOverOtherTexts();
    void clockResumesAfterTheLog();
    void olderStoresGainTheIndexes();
};

void TestEventLog::unsentEvents_data()
{
    QTest::addColumn<QString>("lastSyncId");
    QTest::addColumn<QString>("untilLastSyncId"); // empty: none
    QTest::addColumn<QString>("selected");
    QTest::newRow("fresh device sends every own event") << QString() << QString() << u"ACDFG"_qs;
    // The position itself is excluded: C has exactly this id and is left out, while D is the first
    // own event after it.
    QTest::newRow("after the sync position") << eventId(1, 3) << QString() << u"DFG"_qs;
    // B and E have local ids above this position too, but their origin ids differ from their local
    // ids, so only C, D, F and G remain.
    QTest::newRow("received events are never sent") << eventId(1, 1) << QString() << u"CDFG"_qs;
    // The upper bound is inclusive: D has exactly this id and is still selected.
    QTest::newRow("bounded above") << QString() << eventId(2, 0) << u"ACD"_qs;
    // With the lower end exclusive and the upper end inclusive, equal bounds leave an empty range,
    // which is a valid empty result and not an error.
    QTest::newRow("bound equal to the position") << eventId(1, 3) << eventId(1, 3) << QString();
    // F and G share second and counter, so the actor decides. "ME" sorts before "Z" and F is left
    // out; "a" sorts after "Z" and G stays. A comparison that ignored case would drop G.
    QTest::newRow("byte order, not case order") << eventId(3, 0, "Z") << QString() << u"G"_qs;
    QTest::newRow("everything sent") << eventId(9, 0) << QString() << QString();
}

void TestEventLog::unsentEvents()
{
    QFETCH(QString, lastSyncId);
    QFETCH(QString, untilLastSyncId);
    QFETCH(QString, selected);
    LogFixture f;
    f.insertSampleLog();
    f.controller.setSyncMetadata(SyncMetadata{u"token"_qs, lastSyncId});
    // The table uses an empty string for "no bound", while the queries take an empty optional, so
    // the value is converted here.
    const std::optional<QString> until =
        untilLastSyncId.isEmpty() ? std::nullopt : std::optional<QString>(untilLastSyncId);

    // The struct read and the row read are separate calls that must select the same events in the
    // same order, so both are held to one expected string.
    const auto structs = waitFor(f.queries.getEventSourceDBStruct(until));
    QVERIFY(structs);
    QCOMPARE(f.namesOf(*structs), selected);
    const auto rows = waitFor(f.queries.getEventSourcesDB(until));
    QVERIFY(rows);
    QCOMPARE(f.namesOf(toEventSourceDBStructs(*rows)), selected);
}

void TestEventLog::pruningTakesOnlyAcknowledgedOwnStatusEvents_data()
{
    QTest::addColumn<QString>("storedLastSyncId");
    QTest::addColumn<QString>("acknowledged");
    QTest::addColumn<QString>("left");
    // Of the status events only C lies at or below D's id; F is newer and stays.
    QTest::newRow("up to D") << QString() << eventId(2, 0) << u"ABDEFG"_qs;
    // C and F go. E is a status event in range as well, but it was received from another actor and
    // must stay.
    QTest::newRow("up to the end") << QString() << eventId(9, 0) << u"ABDEG"_qs;
    // C sits exactly on the stored position, which is excluded, so only F is removed.
    QTest::newRow("above the stored position only") << eventId(1, 3) << eventId(9, 0) << u"ABCDEG"_qs;
    QTest::newRow("nothing acknowledged") << QString() << QString() << u"ABCDEFG"_qs;
}

void TestEventLog::pruningTakesOnlyAcknowledgedOwnStatusEvents()
{
    QFETCH(QString, storedLastSyncId);
    QFETCH(QString, acknowledged);
    QFETCH(QString, left);
    LogFixture f;
    f.insertSampleLog();
    f.controller.setSyncMetadata(SyncMetadata{QString(), storedLastSyncId});
    // The stored position set above is the lower end of the range and the acknowledged id is the
    // upper end.
    QVERIFY(waitFor(f.queries.deleteAllSessionStatus(acknowledged)));
    QCOMPARE(f.storedNames(), left);
}

void TestEventLog::rowsReadBackAsRecords()
{
    LogFixture f;
    const EventSource kept(eventId(1, 1), eventId(1, 1), deletion("S1"));
    const EventSource last(eventId(4, 0), eventId(4, 0), status());
    f.insert(kept.localEventId, kept.originEventId, kept.payload);
    f.insert(last.localEventId, last.originEventId, last.payload);
    // Writes a row whose ids and kind are well formed, so that only its data can make decoding
    // fail.
    const auto bad = [&](const QString& id, const QVariant& data) {
        f.execute(
            u"INSERT INTO EventSourceDB (localEventId, objectId, originEventId, rawData) VALUES (?, ?, ?, ?)"_qs,
            {id, u"SESSION"_qs, id, data});
    };
    bad(eventId(2, 0), QByteArray("{not json"));
    bad(eventId(2, 1), QVariant(QMetaType(QMetaType::QByteArray))); // NULL data
    // This is valid JSON, but an array where a record needs an object.
    bad(eventId(2, 2), QByteArray("[1,2]"));
    auto rows = EventSourceDBStorage::get(QString(), f.dataController.context());
    QVERIFY(rows);
    QCOMPARE(rows->size(), 5);
    // Rows come back in local id order, which puts the three undecodable ones at indexes 1 to 3,
    // between the two good records.
    QVERIFY(!rows->at(1).toEventSource());
    QVERIFY(!rows->at(2).toEventSource());
    QVERIFY(!rows->at(3).toEventSource());
    // The bulk conversion skips rows that do not decode and keeps the rest in order, so one bad
    // row does not hide the events after it.
    const QList<EventSource> events = toEventSources(*rows);
    QCOMPARE(events.size(), 2);
    QVERIFY(events[0] == kept);
    QVERIFY(events[1] == last);
    // The stored data is the record's JSON, with the kind beside it.
    const EventSourceDBStruct row = rows->first().toEventSourceDBStruct();
    QCOMPARE(row.objectId, u"SESSION"_qs);
    QCOMPARE(objectOf(row.rawData), *eventSourceToJson(kept));
}

void TestEventLog::missingAttributesBecomeEmpty()
{
    LogFixture f;
    f.execute(u"INSERT INTO EventSourceDB (localEventId, originEventId) VALUES (?, ?)"_qs,
              {eventId(1, 0), eventId(0, 0, "OTHER")});
    auto rows = EventSourceDBStorage::get(QString(), f.dataController.context());
    QVERIFY(rows);
    QCOMPARE(rows->size(), 1);
    // The row keeps a missing attribute as an empty optional, whereas the struct turns it into an
    // empty value.
    QVERIFY(!rows->first().objectId);
    QVERIFY(rows->first().toEventSourceDBStruct() ==
            (EventSourceDBStruct{eventId(1, 0), QString(), eventId(0, 0, "OTHER"), QByteArray()}));
    QVERIFY(!rows->first().toEventSource());
}

// The struct read shares strings between rows (a kind repeated, an own event's origin id); each struct
// must still hold its own row's texts, as the row read gives them.
void TestEventLog::structsReadWhatTheRowsHold()
{
    LogFixture f;
    const QString sql = u"INSERT INTO EventSourceDB (localEventId, objectId, originEventId, rawData) "
                        u"VALUES (?, ?, ?, ?)"_qs;
    const QVariant none;
    // Each row probes a different way of sharing: a repeated kind, a NULL between two kinds, empty
    // data, an empty kind that is not NULL, a missing origin id, an origin id that merely begins
    // with the local id, and a kind with characters outside ASCII.
    const QList<QVariantList> rows{
        {eventId(1, 0), u"SESSION"_qs, eventId(1, 0), QByteArray("a")},
        {eventId(1, 1), u"SESSION"_qs, eventId(1, 1), QByteArray("b")},
        {eventId(1, 2), none, eventId(0, 5, "OTHER"), none},
        {eventId(1, 3), u"PROJECT"_qs, eventId(1, 3), QByteArray("")},
        {eventId(1, 4), u""_qs, eventId(1, 4), QByteArray("d")},
        {eventId(1, 5), u"PROJECT"_qs, none, QByteArray("e")},
        {eventId(1, 6), u"SESSION_STATUS"_qs, QString(eventId(1, 6) + u"x"_qs), QByteArray("f")},
        {eventId(1, 7), u"Séance ☕"_qs, eventId(1, 7), QByteArray("g")},
    };
    for (const QVariantList& row : rows)
        f.execute(sql, row);
    FetchRequest request = EventSourceDB::fetchRequest();
    // Sorting by local id lines the results up with the list above, whose counters rise from 0 to
    // 7, so index i means the same row in all three lists.
    request.sortDescriptors = {SortDescriptor{u"localEventId"_qs, true}};

    const auto structs = EventSourceDBStorage::fetchStructs(request, f.dataController.context());
    const auto stored = EventSourceDBStorage::fetch(request, f.dataController.context());
    QVERIFY(structs);
    QVERIFY(stored);
    QCOMPARE(structs->size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const EventSourceDBStruct& read = structs->at(i);
        const EventSourceDBStruct expected = stored->at(i).toEventSourceDBStruct();
        QCOMPARE(read.localEventId, expected.localEventId);
        QCOMPARE(read.objectId, expected.objectId);
        QCOMPARE(read.originEventId, expected.originEventId);
        QCOMPARE(read.rawData, expected.rawData);
        // QCOMPARE treats a null and an empty QString as equal, so this separate check tells the
        // NULL kind at index 2 from the empty text at index 4.
        QCOMPARE(read.objectId.isNull(), rows[i][1].isNull());
    }
}

void TestEventLog::anOriginIdIsStoredOnce()
{
    LogFixture f;
    auto row = toEventSourceDBStruct(EventSource(eventId(1, 0), eventId(0, 0, "OTHER"), category()));
    QVERIFY(row);
    QVERIFY(EventSourceDBStorage::insert(*row, f.dataController.context()));
    // Only the local id changes, so the repeated origin id is what the store has to refuse.
    row->localEventId = eventId(1, 1);
    const auto again = EventSourceDBStorage::insert(*row, f.dataController.context());
    QVERIFY(!again);
    QVERIFY(again.error().kind == StoreError::Kind::constraint);
    // The refused insert must leave the context usable: saving still succeeds and the first row is
    // the only one stored.
    QVERIFY(f.dataController.saveContext());
    QCOMPARE(EventSourceDBStorage::get(QString(), f.dataController.context())->size(), 1);
}

void TestEventLog::storedByOriginIdAcrossChunks()
{
    LogFixture f;
    QStringList wanted;
    // The indexes 0 to 1200 contain 601 even numbers, so half the stored rows are wanted and the
    // others must not be returned. The unknown id added afterwards brings the list to 602.
    for (int i = 0; i < 1'201; ++i) {
        const QString origin = eventId(i, 0, "OTHER");
        f.insert(eventId(i, 1), origin, deletion("S1"));
        if (i % 2 == 0)
            wanted << origin;
    }
    QVERIFY(f.dataController.saveContext());
    wanted << eventId(5000, 0, "NOBODY");
    QCOMPARE(wanted.size(), 602);

    // An empty list asks nothing of the store, on any thread.
    QVERIFY(f.queries.getEventStoreByIds({}).value().isEmpty());
    // The lookup runs on the data controller's worker here. The lambda captures by reference,
    // which works because waitFor blocks until it has finished.
    const auto found =
        waitFor(f.dataController.worker().run([&] { return f.queries.getEventStoreByIds(wanted); }));
    QVERIFY(found);
    QSet<QString> origins;
    for (const EventSourceDB& row : *found)
        origins.insert(*row.originEventId);
    QCOMPARE(origins.size(), 601);
    QVERIFY(!origins.contains(wanted.last()));
    // Index 600 is the last id that exists in the store, made at i = 1200, so both ends of the
    // long list are checked.
    QVERIFY(origins.contains(wanted.first()) && origins.contains(wanted[600]));
}

void TestEventLog::wholeLogInLocalOrder()
{
    LogFixture f;
    f.insertSampleLog();
    QCOMPARE(f.storedNames(), u"ABCDEFG"_qs);
    // The lower bound is exclusive, so D is left out. Unlike the unsent selection, this read
    // includes received events such as E.
    auto after = EventSourceDBStorage::get(eventId(2, 0), f.dataController.context());
    QVERIFY(after);
    QCOMPARE(f.namesOf(toEventSourceDBStructs(*after)), u"EFG"_qs);
}

void TestEventLog::lastLocalIdPassesOverOtherTexts()
{
    LogFixture f;
    // An empty log gives an empty string as a successful result, not an error.
    QCOMPARE(EventSourceDBStorage::lastLocalEventId(f.dataController.context()).value(), QString());
    f.insert(eventId(1, 0), eventId(1, 0), category());
    // The newest valid id belongs to a received event, so the search must cover local ids of
    // received events as well as own ones.
    f.insert(eventId(2, 4), eventId(0, 0, "OTHER"), category());
    // A last-resort record's UUID, and texts that begin like a stamp but are no id.
    for (const char* text : {"F3C0A1B2-0000-4000-8000-000000000001", "99999999999999.zz", "9", "~"})
        f.insert(QString::fromLatin1(text), QString::fromLatin1(text) + u"-origin", category());
    QVERIFY(f.dataController.saveContext());
    QCOMPARE(EventSourceDBStorage::lastLocalEventId(f.dataController.context()).value(), eventId(2, 4));
}

void TestEventLog::clockResumesAfterTheLog()
{
    LogFixture f;
    // Made in the same second before a restart; the sync position was never stored.
    f.insert(eventId(0, 7, "OLD"), eventId(0, 7, "OLD"), category());
    QVERIFY(f.dataController.saveContext());
    // Set before the controller is made, because the expected id carries this actor and not the
    // "OLD" one found in the log. The standard defaults are shared by the whole process, so the
    // value outlives this test.
    UserDefaults::standard()->setString(u"actorId"_qs, u"ME"_qs);
    auto controller = makeEventController(f.dataController, f.clock);
    // The clock still stands at nine, the same second as the logged id, so only the counter can
    // move the new id past it: 7 becomes 8.
    QCOMPARE(controller->generateId(), eventId(0, 8));
}

void TestEventLog::olderStoresGainTheIndexes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Kairu.sqlite"_qs);
    Schema first = kairuStoreSchema();
    // Keeping only the first step creates a store as it stood before the later schema steps were
    // applied.
    first.steps = {first.steps.first()};
    {
        auto store = ObjectStore::open(path, first);
        QVERIFY(store);
        Context context(*store);
        QVERIFY(context.change(
            u"EventSourceDB"_qs,
            u"INSERT INTO EventSourceDB (localEventId, originEventId) VALUES ('a', 'a')"_qs, {}));
        QVERIFY(context.save());
    }
    // The inner scope has closed the first store by now, so this opens the saved file again and
    // applies the remaining steps to it.
    auto store = ObjectStore::open(path, kairuStoreSchema());
    QVERIFY(store);
    Context context(*store);
    QStringList indexes;
    QVERIFY(
        context.select(u"SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'EventSourceDB' "
                       "ORDER BY name"_qs,
                       {}, [&](const QSqlQuery& row) { indexes << row.value(0).toString(); }));
    // The comparison is exact and sorted by name, so an index added to this table must be added
    // here too, in its sorted place.
    QCOMPARE(indexes, (QStringList{u"EventSourceDB_localEventId"_qs, u"EventSourceDB_originEventId"_qs}));
    // The row written under the first step must survive the upgrade.
    QCOMPARE(EventSourceDBStorage::get(QString(), context)->size(), 1);
}

// Supplies a main function that needs no GUI. The moc file is included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEventLog)
#include "test_event_log.moc"
