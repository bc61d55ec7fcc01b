// What travels on the sync socket: the outgoing request's exact shape, the incoming envelope and reply, and
// the channel status's text form in both directions.
#include "app/model/date/DateFormatter.h"
#include "app/sync/WebsocketManagerStatus.h"
#include "app/sync/WebsocketMessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace kairu;

namespace {

// Fixed in UTC, so the expected texts and moments don't depend on the time zone of the machine.
const QDateTime nine = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);

// A well-formed reply: one event of another device and the running session as the server holds it.
QByteArray replyPayload(const QString& statusStart = QStringLiteral("2024-05-01T08:00:00Z"))
{
    // The start date is the one part that varies, through %1. A test can therefore spoil a single
    // field and know that the rest of the reply decodes.
    return QStringLiteral(R"({"sync_token":"T1","client_last_sync_id":"",
        "new_events":[{"local_event_id":"20240501080000.00000@B","origin_event_id":"20240501080000.00000@B",
                       "object_id":"PROJECT","type":"DELETE_PROJECT","payload":{"id":"P1"}}],
        "status":{"type":"REST","id":"S9","name":"Read","start_date":"%1","duration_second":300,
                  "pause_buffer":0}})")
        .arg(statusStart)
        .toUtf8();
}

// Walks arrays and objects and rejects a key with a capital letter: start_date passes, startDate
// doesn't. Values that are neither array nor object have no keys and pass.
bool allKeysSnakeCase(const QJsonValue& value)
{
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            if (!allKeysSnakeCase(item))
                return false;
        return true;
    }
    if (!value.isObject())
        return true;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // An object with object_id beside payload is an event, and the content of its payload
        // isn't searched. The payload of the whole message has no such neighbour and is searched.
        const bool payloadOfEvent = it.key() == QLatin1String("payload") && object.contains(u"object_id");
        if (it.key() != it.key().toLower() || (!payloadOfEvent && !allKeysSnakeCase(it.value())))
            return false;
    }
    return true;
}

} // namespace

// Works on texts and values alone, with no channel or socket: one test encodes a request, one
// decodes incoming messages, and two take the status to its text and back.
class TestWebsocketMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clientSyncIsTypeAndPayloadInSnakeCase();
    void incoming_data();
    void incoming();
    void statusText_data();
    void statusText();
    void statusFromText_data();
    void statusFromText();
};

// Encodes a request holding one started session and reads the result back as plain JSON, so that
// the names and forms on the wire are checked independently of the program's own decoder.
void TestWebsocketMessages::clientSyncIsTypeAndPayloadInSnakeCase()
{
    PostSyncMetadata request;
    request.clientLastSyncId = QStringLiteral("20240501090000.00001@ME");
    request.syncToken = QStringLiteral("T0");
    SessionStatusPayload status;
    status.id = QStringLiteral("S9");
    status.name = QStringLiteral("Write");
    status.project = Project::makeDefault();
    status.startDate = nine;
    status.durationSecond = 1500;
    request.eventSources << EventSource(request.clientLastSyncId, request.clientLastSyncId,
                                        EventObject::SessionStatus(SessionStatusType::StartSession(status)));
    request.notifyInSecond = 1500;
    const auto bytes = encodeWebsocketRequestSync(request);
    QVERIFY(bytes);
    const QJsonObject object = QJsonDocument::fromJson(*bytes).object();
    // Compares the whole list of keys, so an additional one fails as well. QJsonObject returns its
    // keys sorted, which is why payload comes first.
    QCOMPARE(object.keys(), (QStringList{u"payload"_qs, u"type"_qs}));
    QCOMPARE(object.value(u"type").toString(), u"V1/CLIENT_SYNC"_qs);
    const QJsonObject payload = object.value(u"payload").toObject();
    QCOMPARE(payload.value(u"client_last_sync_id").toString(), request.clientLastSyncId);
    QCOMPARE(payload.value(u"notify_in_second").toInteger(), 1500);
    const QJsonObject event = payload.value(u"event_sources").toArray().first().toObject();
    QCOMPARE(event.value(u"local_event_id").toString(), request.clientLastSyncId);
    QVERIFY(allKeysSnakeCase(object));
    // Searched for in the raw bytes because the key check above skips the content of an event's
    // payload. It pins both the key and the form of the date: UTC with a Z and no fractions.
    QVERIFY(bytes->contains("\"start_date\":\"2024-05-01T09:00:00Z\""));
}

// The rows fall into three groups: no usable envelope, an envelope without a decoded reply, and a
// server sync with its reply. A bad payload must not be mistaken for a bad envelope.
void TestWebsocketMessages::incoming_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("envelope");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("reply"); // a server sync whose reply decodes
    const QByteArray payload = replyPayload();
    QTest::newRow("initialize") << QByteArray(R"({"type":"V1/INITIALIZE_SYNC"})") << true
                                << "V1/INITIALIZE_SYNC" << false;
    // For this type the other keys don't matter, not even a payload that is a number.
    QTest::newRow("initialize with more keys")
        << QByteArray(R"({"type":"V1/INITIALIZE_SYNC","payload":7,"x":[1]})") << true << "V1/INITIALIZE_SYNC"
        << false;
    QTest::newRow("client sync is well-formed")
        << QByteArray(R"({"type":"V1/CLIENT_SYNC"})") << true << "V1/CLIENT_SYNC" << false;
    QTest::newRow("server sync with reply")
        << QByteArray(R"({"type":"V1/SERVER_SYNC","payload":)" + payload + "}") << true << "V1/SERVER_SYNC"
        << true;
    QTest::newRow("server sync without payload")
        << QByteArray(R"({"type":"V1/SERVER_SYNC"})") << true << "V1/SERVER_SYNC" << false;
    QTest::newRow("server sync, payload not a reply")
        << QByteArray(R"({"type":"V1/SERVER_SYNC","payload":{"sync_token":"T"}})") << true << "V1/SERVER_SYNC"
        << false;
    // Differs from the accepted reply only in the half second of the start date. That one
    // unreadable date makes the whole reply fail, while the envelope remains valid.
    QTest::newRow("server sync, date with fractions")
        << QByteArray(R"({"type":"V1/SERVER_SYNC","payload":)" + replyPayload(u"2024-05-01T08:00:00.5Z"_qs) +
                      "}")
        << true << "V1/SERVER_SYNC" << false;
    // Types are matched exactly, so neither another case nor another version is taken for a known
    // one.
    QTest::newRow("lower case type") << QByteArray(R"({"type":"v1/server_sync"})") << false << "" << false;
    QTest::newRow("other version") << QByteArray(R"({"type":"V2/SERVER_SYNC"})") << false << "" << false;
    QTest::newRow("no type") << QByteArray(R"({"payload":{}})") << false << "" << false;
    QTest::newRow("type not text") << QByteArray(R"({"type":1})") << false << "" << false;
    QTest::newRow("not JSON") << QByteArray("V1/SERVER_SYNC") << false << "" << false;
    QTest::newRow("array") << QByteArray(R"([{"type":"V1/SERVER_SYNC"}])") << false << "" << false;
}

void TestWebsocketMessages::incoming()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, envelope);
    QFETCH(QString, type);
    QFETCH(bool, reply);
    const auto message = decodeIncomingWebsocketMessage(text);
    QCOMPARE(bool(message), envelope);
    if (!message)
        return;
    QCOMPARE(toString(message->envelope.type), type);
    const bool serverSync = message->envelope.type == WebsocketMessageType::V1_SERVER_SYNC;
    // The commit is an optional within an optional. The outer one is set for a server sync and for
    // no other type; the inner one is set when the payload could be decoded. Without a payload,
    // the outer is set and the inner empty.
    QCOMPARE(message->commit.has_value(), serverSync);
    // The type is tested first, so an empty outer optional is never dereferenced.
    QCOMPARE(serverSync && *message->commit, reply);
    if (reply) {
        const PostResponse& response = (*message->commit)->payload;
        QCOMPARE(response.syncToken, u"T1"_qs);
        QCOMPARE(response.newEvents.size(), 1);
        QVERIFY(response.status.has_value());
    }
}

void TestWebsocketMessages::statusText_data()
{
    QTest::addColumn<WebsocketManagerStatus>("status");
    QTest::addColumn<QString>("text");
    const QString stamp = DateFormatter::toISO8601String().string(nine);
    // The 700 ms must vanish: the text has whole seconds and equals that of the moment itself.
    QTest::newRow("attempt") << WebsocketManagerStatus::attemptToConnect(nine.addMSecs(700))
                             << u"attemptToConnect "_qs + stamp;
    QTest::newRow("connected") << WebsocketManagerStatus::connected(nine) << u"connected "_qs + stamp;
    QTest::newRow("initializing") << WebsocketManagerStatus::initializing() << "initializing";
    QTest::newRow("disconnected") << WebsocketManagerStatus::disconnected() << "disconnected";
    QTest::newRow("connecting") << WebsocketManagerStatus::connecting() << "connecting";
    QTest::newRow("notAuthorized") << WebsocketManagerStatus::notAuthorized() << "notAuthorized";
}

void TestWebsocketMessages::statusText()
{
    QFETCH(WebsocketManagerStatus, status);
    QFETCH(QString, text);
    QCOMPARE(status.rawValue(), text);
    // The expected stamp comes from the program's own formatter, so its shape is checked
    // separately: whole seconds and an offset without a colon, as in "connected
    // 2024-05-01T09:00:00+0000".
    QVERIFY(QRegularExpression(u"^[a-zA-Z]+( \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d{4})?$"_qs)
                .match(text)
                .hasMatch());
}

// Text that can't be read gives disconnected and not an error. That covers a missing or impossible
// date, fractions of a second, a different case and the empty text.
void TestWebsocketMessages::statusFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<WebsocketManagerStatus>("status");
    // 11:00 at two hours ahead of UTC is 09:00 UTC, and 04:00 at five hours behind in the next row
    // is the same moment.
    QTest::newRow("connected at a moment")
        << "connected 2024-05-01T11:00:00+0200" << WebsocketManagerStatus::connected(nine);
    QTest::newRow("attempt at a moment")
        << "attemptToConnect 2024-05-01T04:00:00-0500" << WebsocketManagerStatus::attemptToConnect(nine);
    // A repeated prefix doesn't prevent reading; the date after it still counts.
    QTest::newRow("prefix repeated") << "connected connected 2024-05-01T09:00:00+0000"
                                     << WebsocketManagerStatus::connected(nine);
    QTest::newRow("connected alone") << "connected" << WebsocketManagerStatus::disconnected();
    QTest::newRow("connected, no date") << "connected soon" << WebsocketManagerStatus::disconnected();
    QTest::newRow("attempt, no date") << "attemptToConnect later" << WebsocketManagerStatus::disconnected();
    QTest::newRow("fractions") << "connected 2024-05-01T09:00:00.5+0000"
                               << WebsocketManagerStatus::disconnected();
    QTest::newRow("month 13") << "connected 2024-13-01T09:00:00+0000"
                              << WebsocketManagerStatus::disconnected();
    QTest::newRow("initializing") << "initializing" << WebsocketManagerStatus::initializing();
    QTest::newRow("connecting") << "connecting" << WebsocketManagerStatus::connecting();
    QTest::newRow("notAuthorized") << "notAuthorized" << WebsocketManagerStatus::notAuthorized();
    QTest::newRow("disconnected") << "disconnected" << WebsocketManagerStatus::disconnected();
    QTest::newRow("other case") << "Connecting" << WebsocketManagerStatus::disconnected();
    QTest::newRow("empty") << "" << WebsocketManagerStatus::disconnected();
    // Uses a moment in whole seconds, since a fraction would be lost in the text and couldn't come
    // back.
    QTest::newRow("round trip") << WebsocketManagerStatus::attemptToConnect(nine.addSecs(3)).rawValue()
                                << WebsocketManagerStatus::attemptToConnect(nine.addSecs(3));
}

void TestWebsocketMessages::statusFromText()
{
    QFETCH(QString, text);
    QFETCH(WebsocketManagerStatus, status);
    const WebsocketManagerStatus read = WebsocketManagerStatus::fromRawValue(text);
    QCOMPARE(read.rawValue(), status.rawValue());
    QVERIFY(read.kind() == status.kind());
    // Compares the moments as seconds since the epoch, so the offset in which the text gave the
    // time plays no part.
    QCOMPARE(read.date().toSecsSinceEpoch(), status.date().toSecsSinceEpoch());
}

QTEST_GUILESS_MAIN(TestWebsocketMessages)
#include "test_websocket_messages.moc"
