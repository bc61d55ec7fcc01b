/*
 * Checks the JSON records exchanged with the sync server in both directions. The helpers build one
 * valid event, reply and timer status, and the data functions change one member at a time to find
 * where decoding starts to fail. A request must survive encoding and decoding unchanged, and a
 * reply is accepted as a whole or refused as a whole. Received events are checked twice: as
 * records that write back the JSON they were read from, and as the EventSource they turn into,
 * where a type this code does not know is kept as unknown.
 */
#include "EventSamples.h"

#include "app/sync/EventSourceDBDTO.h"
#include "app/sync/PostResponse.h"
#include "app/sync/PostSyncMetadata.h"

#include <QJsonArray>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// The local and the origin id differ on purpose, so a mix-up of the two would show in the tests
// that compare them.
QJsonObject receivedEvent()
{
    return QJsonObject{{"object_id", "PROJECT"},
                       {"type", "DELETE_PROJECT"},
                       {"local_event_id", "20240501090000.00004@SERVER"},
                       {"origin_event_id", "20240501085900.00000@B2"},
                       {"payload", QJsonObject{{"id", "P1"}}}};
}

// This is a complete reply although it has no status, which is optional. Each call returns a fresh
// object, so a row can change its copy freely.
QJsonObject reply()
{
    return QJsonObject{{"sync_token", "t-2"},
                       {"new_events", QJsonArray{receivedEvent()}},
                       {"client_last_sync_id", "20240501090000.00001@A1"}};
}

QJsonObject statusJson()
{
    return QJsonObject{{"type", "REST"},         {"id", "S9"},
                       {"name", "Read"},         {"start_date", "2024-05-01T10:00:00Z"},
                       {"duration_second", 300}, {"pause_buffer", 0}};
}

} // namespace

class TestSyncRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestWritesEveryMember();
    void requestRoundTrips();
    void replyDecodesWholeOrNotAtAll_data();
    void replyDecodesWholeOrNotAtAll();
    void replyCarriesTheServersStatus();
    void receivedEventsKeepTheirPayload_data();
    void receivedEventsKeepTheirPayload();
    void receivedEventBecomesARecord_data();
    void receivedEventBecomesARecord();
};

// The text can be compared byte for byte because QJsonObject keeps its keys sorted, whatever order
// the encoder inserts them in.
void TestSyncRecords::requestWritesEveryMember()
{
    // Nothing applied yet and nothing to send: still all ten members, tokens as empty texts.
    QCOMPARE(compact(encoder().encodeValue(PostSyncMetadata{})->toObject()),
             QByteArray(R"({"client_last_sync_id":"","current_device_token":"","event_sources":[],)"
                        R"("live_activity_start_token":"","live_activity_update_token":"",)"
                        R"("notify_ending_soon_second":0,"notify_in_second":0,"overflow_second":0,)"
                        R"("relative_second_elapsed":0,"sync_token":""})"));
}

void TestSyncRecords::requestRoundTrips()
{
    const EventSource started(
        sampleLocalId, sampleLocalId,
        EventObject::SessionStatus(SessionStatusType::StartSession(sampleStatusPayload())));
    // The four figures all differ, so two members swapped on the way would break the comparison
    // after decoding.
    const PostSyncMetadata request{sampleLocalId, u"t-1"_qs, {started}, u"push"_qs, u"update"_qs,
                                   u"start"_qs,   1499,      1500,      0,          300};
    const QByteArray bytes = *encoder().encode(request);
    const QJsonObject json = objectOf(bytes);
    // An event inside the request must look the same as one written alone by eventSourceToJson.
    QCOMPARE(json.value(u"event_sources").toArray().first().toObject(), *eventSourceToJson(started));
    QCOMPARE(json.value(u"notify_in_second").toInteger(), 1499);
    QVERIFY(*decoder().decode<PostSyncMetadata>(bytes) == request);
    // A missing figure is not read as 0: the request without this member must fail to decode.
    QJsonObject missing = json;
    missing.remove(u"overflow_second"_qs);
    QVERIFY(!decoder().decodeValue<PostSyncMetadata>(missing));
}

void TestSyncRecords::replyDecodesWholeOrNotAtAll_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("decodes");
    // An undefined value removes the member, while a null value is written as JSON null. The two
    // have to stay apart because the decoder treats them differently for some members.
    const auto with = [](const char* key, const QJsonValue& value) {
        QJsonObject json = reply();
        if (value.isUndefined())
            json.remove(QString::fromLatin1(key));
        else
            json.insert(QString::fromLatin1(key), value);
        return compact(json);
    };
    // The changed event follows an intact one. A row that expects false therefore shows that one
    // bad event refuses the whole reply, not just itself.
    const auto withEvent = [&](const char* key, const QJsonValue& value) {
        QJsonObject event = receivedEvent();
        if (value.isUndefined())
            event.remove(QString::fromLatin1(key));
        else
            event.insert(QString::fromLatin1(key), value);
        return with("new_events", QJsonArray{receivedEvent(), event});
    };
    const QJsonValue none(QJsonValue::Undefined);
    QTest::newRow("complete") << compact(reply()) << true;
    QTest::newRow("no status") << with("status", none) << true;
    QTest::newRow("null status") << with("status", QJsonValue()) << true;
    QTest::newRow("no events to apply") << with("new_events", QJsonArray()) << true;
    QTest::newRow("other members are ignored") << with("server_time", 12) << true;
    QTest::newRow("no new events") << with("new_events", none) << false;
    QTest::newRow("no sync token") << with("sync_token", none) << false;
    QTest::newRow("null sync token") << with("sync_token", QJsonValue()) << false;
    QTest::newRow("no last sync id") << with("client_last_sync_id", none) << false;
    QTest::newRow("sync token a number") << with("sync_token", 2) << false;
    QTest::newRow("events an object") << with("new_events", receivedEvent()) << false;
    // The status may be absent or null, but once it is present it must decode fully. A bad date in
    // it refuses the sync token and the events as well.
    QJsonObject badDate = statusJson();
    badDate.insert(u"start_date"_qs, u"yesterday"_qs);
    QTest::newRow("status with a bad date") << with("status", badDate) << false;
    QJsonObject noName = statusJson();
    noName.remove(u"name"_qs);
    QTest::newRow("status without a name") << with("status", noName) << false;
    QTest::newRow("status well formed") << with("status", statusJson()) << true;
    QTest::newRow("status a text") << with("status", u"REST"_qs) << false;
    // A missing kind is accepted but a numeric one is not. With the payload it is the other way
    // round for absence: null passes, while leaving the member out fails.
    QTest::newRow("event without kind") << withEvent("object_id", none) << true;
    QTest::newRow("event with null payload") << withEvent("payload", QJsonValue()) << true;
    QTest::newRow("event without payload") << withEvent("payload", none) << false;
    QTest::newRow("event without type") << withEvent("type", none) << false;
    QTest::newRow("event without local id") << withEvent("local_event_id", none) << false;
    QTest::newRow("event with a numeric origin id") << withEvent("origin_event_id", 7) << false;
    QTest::newRow("event with a numeric kind") << withEvent("object_id", 7) << false;
    QTest::newRow("event a text") << with("new_events", QJsonArray{receivedEvent(), u"event"_qs}) << false;
    // The last three rows are not a JSON object at all: an array, a text cut off in the middle,
    // and no bytes. They must be reported as failures, not as an empty reply.
    QTest::newRow("an array") << QByteArray("[]") << false;
    QTest::newRow("not JSON") << QByteArray("{\"sync_token\":") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestSyncRecords::replyDecodesWholeOrNotAtAll()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, decodes);
    const auto response = PostResponse::decode(bytes);
    QCOMPARE(response.has_value(), decodes);
    // These values hold for every row that decodes, because none of those rows changes the token
    // or the last sync id.
    if (decodes) {
        QCOMPARE(response->syncToken, u"t-2"_qs);
        QCOMPARE(response->clientLastSyncId, u"20240501090000.00001@A1"_qs);
    }
}

void TestSyncRecords::replyCarriesTheServersStatus()
{
    QJsonObject json = reply();
    json.insert(u"status"_qs, statusJson());
    const auto response = PostResponse::decode(compact(json));
    QVERIFY(response);
    QVERIFY(response->status);
    QCOMPARE(response->status->type, u"REST"_qs);
    QCOMPARE(response->status->durationSecond, 300);
    QCOMPARE(response->newEvents.size(), 1);
    QCOMPARE(response->newEvents.first().originEventId, u"20240501085900.00000@B2"_qs);
}

void TestSyncRecords::receivedEventsKeepTheirPayload_data()
{
    QTest::addColumn<QJsonObject>("event");
    QJsonObject profiles = receivedEvent();
    profiles.insert(u"object_id"_qs, u"PROFILE"_qs);
    profiles.insert(u"type"_qs, u"ADD_PROFILES"_qs);
    // The array mixes an object, a number and a text, so it shows that the payload is carried as
    // raw JSON and its elements are not interpreted.
    profiles.insert(u"payload"_qs,
                    QJsonArray{QJsonObject{{"id", "PR1"}, {"setting", QJsonObject()}}, 3, "x"});
    QTest::newRow("array payload") << profiles;
    QJsonObject withoutKind = receivedEvent();
    withoutKind.remove(u"object_id"_qs);
    QTest::newRow("no kind") << withoutKind;
    QJsonObject scalar = receivedEvent();
    scalar.insert(u"payload"_qs, 4.5);
    QTest::newRow("number payload") << scalar;
}

void TestSyncRecords::receivedEventsKeepTheirPayload()
{
    QFETCH(QJsonObject, event);
    const auto dto = decoder().decodeValue<EventSourceDBDTO>(event);
    QVERIFY(dto);
    // Full equality also covers what must not appear: an event read without a kind is written back
    // without one, not with null or an empty text.
    QCOMPARE(encoder().encodeValue(*dto)->toObject(), event);
}

void TestSyncRecords::receivedEventBecomesARecord_data()
{
    QTest::addColumn<QJsonObject>("event");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("known");
    QTest::newRow("known type") << receivedEvent() << u"PROJECT"_qs << true;
    QJsonObject withoutKind = receivedEvent();
    withoutKind.remove(u"object_id"_qs);
    // With no kind given, it is derived from the type: DELETE_PROJECT leads to PROJECT.
    QTest::newRow("known type without kind") << withoutKind << u"PROJECT"_qs << true;
    // The earlier row already holds its own copy, so the object can be changed for the next one.
    // ADD_TODO is not a known type; its kind falls back to SESSION and the payload is kept as
    // unknown.
    withoutKind.insert(u"type"_qs, u"ADD_TODO"_qs);
    QTest::newRow("later type without kind") << withoutKind << u"SESSION"_qs << false;
    QJsonObject nullPayload = receivedEvent();
    nullPayload.insert(u"payload"_qs, QJsonValue());
    // A null payload makes even a known type unknown, and here the kind sent by the server is not
    // kept either.
    QTest::newRow("null payload") << nullPayload << u"UNKNOWN"_qs << false;
}

void TestSyncRecords::receivedEventBecomesARecord()
{
    QFETCH(QJsonObject, event);
    QFETCH(QString, kind);
    QFETCH(bool, known);
    // The decoded value is used without a check, so each row here has to be one that decodes.
    const EventSource record = decoder().decodeValue<EventSourceDBDTO>(event)->toEventSource();
    QCOMPARE(record.payload.objectId(), kind);
    QCOMPARE(record.payload.unknown() == nullptr, known);
    if (kind != u"UNKNOWN") {
        QCOMPARE(record.localEventId, event.value(u"local_event_id").toString());
        QCOMPARE(record.originEventId, event.value(u"origin_event_id").toString());
    }
}

QTEST_GUILESS_MAIN(TestSyncRecords)
#include "test_sync_records.moc"
