/*
 * Runs the sync endpoints over HTTP against a real server and compares what one device sends with
 * what another receives. Most tests open a Fixture, wrap its devices in SyncingDevice and let them
 * sync in turn; the sync token in each reply decides where that device's next one continues. The
 * order of the calls therefore matters, as it sets both the arrival order of events and what each
 * device has already seen. Events are compared as whole JSON objects, so a change made on the way
 * through the server fails a test. The older /v0/sync upload is checked by counting database rows
 * instead.
 */
#include "ServerTestSupport.h"

#include <QtTest>

using namespace kairu;
using namespace kairu::server;
using namespace kairu::server::test;

namespace {

// One device's side of the HTTP sync: it keeps the token of the last reply, as the app does.
struct SyncingDevice
{
    // A reference, so the client must outlive the device, and a port set on it after a restart
    // applies here too.
    HttpClient& client;
    Device device;
    // Empty means that the device has seen nothing yet, so the server starts with the oldest event
    // from others.
    QString syncToken;

    // Sends the events along with the current token and moves on to the token of the reply. After
    // a refusal the token stays as it was and the result is an empty object, with the server's
    // answer in the test log.
    QJsonObject sync(const QList<QJsonObject>& events = {})
    {
        const Response response = client.post("/v1/sync", syncRequest(events, syncToken), device.accessToken);
        if (response.status != 200) {
            qWarning() << "sync answered" << response.status << response.body;
            return {};
        }
        const QJsonObject reply = response.json().toObject();
        syncToken = reply.value(u"sync_token").toString();
        return reply;
    }
};

// Keeps the order of the reply, which several tests compare. A reply without the member gives an
// empty list.
QList<QJsonObject> newEvents(const QJsonObject& reply)
{
    QList<QJsonObject> events;
    for (const QJsonValue& event : reply.value(u"new_events").toArray())
        events.append(event.toObject());
    return events;
}

// The object is taken by value, so the caller's stays intact and one good request can serve many
// rows. An existing key is overwritten, as with "notify_in_second"; a new one such as "device" is
// added.
QJsonObject withMember(QJsonObject object, const QString& key, const QJsonValue& value)
{
    object.insert(key, value);
    return object;
}

QJsonObject withoutMember(QJsonObject object, const QString& key)
{
    object.remove(key);
    return object;
}

// Takes the two ids apart from each other so that a test can make them differ, which the server
// refuses.
QJsonObject withIds(QJsonObject event, const QString& local, const QString& origin)
{
    event.insert("local_event_id", local);
    event.insert("origin_event_id", origin);
    return event;
}

// take() removes the old key and hands over its value, so the object keeps its number of members
// and just the spelling of one key changes.
QJsonObject renamed(QJsonObject object, const QString& from, const QString& to)
{
    object.insert(to, object.take(from));
    return object;
}

} // namespace

// Naming the same address twice in a Fixture gives two devices of one account, which share events;
// different addresses give separate accounts. The first argument of eventId outweighs the second:
// eventId(0, 5) is older than eventId(1, 0).
class TestSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusedRequestsChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");

        // A good event goes first in most rows. The fault then sits at index 1, which the messages
        // must name, and the test can check that the good event was not kept.
        const QJsonObject good = sessionEvent(eventId(0, 0, actorA));
        const QString second = eventId(1, 0, actorA);
        const QJsonObject next = sessionEvent(second);
        const auto request = [&](const QJsonObject& faulty) { return syncRequest({good, faulty}); };
        // A row without a detail expects an empty one, since the test compares the detail every
        // time.
        const auto row = [](const char* name, const QJsonObject& body, const QString& message,
                            const QString& detail = {}) {
            QTest::newRow(name) << compact(body) << message << detail;
        };

        // The body is 23 bytes long: the brace, 21 for the quoted key and the colon. The error is
        // therefore reported at its very end.
        QTest::newRow("not JSON") << QByteArray("{\"client_last_sync_id\":")
                                  << "The sync request is not valid JSON"
                                  << "unterminated object at byte 23";
        QTest::newRow("an array") << QByteArray("[]") << "The sync request must be a JSON object"
                                  << QString();
        // From here on, request(next) is a valid request of two events, and each row changes one
        // thing about it, so the message can only be about that.
        row("camel-case member", renamed(request(next), "client_last_sync_id", "clientLastSyncId"),
            "clientLastSyncId is not expected", "Keys are snake_case: client_last_sync_id");
        row("member missing", withoutMember(request(next), "overflow_second"), "overflow_second is missing");
        row("member too many", withMember(request(next), "device", "Mac"), "device is not expected");
        // Values are not converted: "1500" is refused although it reads as a number, and so is 1.5
        // in the next row.
        row("count as text", withMember(request(next), "notify_in_second", "1500"),
            "notify_in_second must be an integer");
        row("count with a fraction", withMember(request(next), "notify_in_second", 1.5),
            "notify_in_second must be an integer");
        row("token as number", withMember(request(next), "current_device_token", 7),
            "current_device_token must be a string");
        row("events not an array", withMember(request(next), "event_sources", QJsonObject{}),
            "event_sources must be an array");
        row("event not an object", withMember(request(next), "event_sources", QJsonArray{good, 5}),
            "event_sources[1] must be an object");
        row("event without payload", request(withoutMember(next, "payload")),
            "event_sources[1].payload is missing");
        row("event without object_id", request(withoutMember(next, "object_id")),
            "event_sources[1].object_id is missing");
        // An event has exactly five members: local_event_id, origin_event_id, object_id, type and
        // payload.
        row("event with a sixth member", request(withMember(next, "extra", 1)),
            "event_sources[1].extra is not expected");
        row("event in camel case", request(renamed(next, "local_event_id", "localEventId")),
            "event_sources[1].localEventId is not expected", "Keys are snake_case: local_event_id");
        // The text holds valid JSON but is still refused here, while the legacy upload below
        // demands a text.
        row("payload a text", request(withMember(next, "payload", "{}")),
            "event_sources[1].payload must be an object or an array");
        row("payload null", request(withMember(next, "payload", QJsonValue())),
            "event_sources[1].payload must be an object or an array");
        row("type a number", request(withMember(next, "type", 3)), "event_sources[1].type must be a string");
        const QString idHint = "Event ids read yyyyMMddHHmmss.<base-36 counter>@<actor id>";
        // Both ids get the same bad value, so the rule that they must be equal is met and the
        // format is what fails.
        const auto badId = [&](const char* name, const QString& id) {
            row(name, syncRequest({good, withIds(next, id, id)}),
                "event_sources[1].local_event_id is not an event id", idHint);
        };
        // Each id breaks one part of the form: the stamp needs 14 digits, the counter five base-36
        // digits in lower case, and the actor must be present and free of blanks. The UUID has
        // none of these parts.
        badId("counter in capitals", "20240501100001.0000A@" + actorA);
        badId("counter of four digits", "20240501100001.0000@" + actorA);
        badId("no actor", "20240501100001.00000@");
        badId("no counter", "20240501100001@" + actorA);
        badId("stamp of 13 digits", "2024050110000.00000@" + actorA);
        badId("blank in the actor", "20240501100001.00000@AC TOR");
        badId("a UUID", "6F9619FF-8B86-D011-B42D-00C04FC964FF");
        // The id is well formed but the origin names another actor, so the event as a whole is at
        // fault and the message gives no member.
        row("another device's event", request(withIds(next, second, eventId(1, 0, actorB))),
            "event_sources[1] is not an event of this device", "local_event_id and origin_event_id differ");
        row("ids going back", syncRequest({next, good}), "event_sources[1] is out of order",
            "Events come in ascending local_event_id, only a final status event may be older");
        // Equal ids count as out of order too, so within one request the ids must strictly ascend.
        row("an id twice", syncRequest({good, good}), "event_sources[1] is out of order",
            "Events come in ascending local_event_id, only a final status event may be older");
        // Being a status event is not enough to be excused: it has to be the last one, and here a
        // session event follows it. finalStatusEventMayBeOlder has the accepted case.
        row("a status event in the middle going back",
            syncRequest({next, statusEvent(eventId(0, 0, actorA)), sessionEvent(eventId(2, 0, actorA))}),
            "event_sources[1] is out of order",
            "Events come in ascending local_event_id, only a final status event may be older");
        // The request ends with the second event but claims the id of the first.
        row("last id not the last event's",
            withMember(request(next), "client_last_sync_id", eventId(0, 0, actorA)),
            "client_last_sync_id must be the local_event_id of the last event");
        // Without events there is no last id to compare with, yet the member must still have the
        // form of an event id.
        row("last id of no events not an id", syncRequest({}, {}, "yesterday"),
            "client_last_sync_id is not an event id", idHint);
        // A token that was never issued is refused, unlike a real one from before a wipe, which
        // aTokenOfWipedDataStartsTheDeviceOver expects to be accepted.
        row("made-up sync token", withMember(request(next), "sync_token", "5.AAAAAAAAAAAAAAAAAAAAAA"),
            "sync_token was not issued to this account",
            "Send back the sync_token of the last reply, or an empty one");
    }
    void refusedRequestsChangeNothing()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        Fixture f({"ann@example.com", "ann@example.com"});
        QVERIFY(f.ready());
        const Device& a = f.devices[0];
        const Device& b = f.devices[1];

        const Response refused = f.client.send("POST", "/v1/sync", body, a.accessToken);
        QCOMPARE(refused.status, 400);
        QCOMPARE(refused.message(), message);
        QCOMPARE(refused.detail(), detail);
        // Not even the good event before the fault was kept.
        SyncingDevice other{f.client, b, {}};
        // The second device has to ask, because a device is not sent its own events: the first
        // would get none even if the good event had been stored.
        QCOMPARE(newEvents(other.sync()).size(), 0);
    }

    void twoDevicesExchangeEvents()
    {
        Fixture f({"ann@example.com", "ann@example.com"});
        QVERIFY(f.ready());
        const Device& a = f.devices[0];
        const Device& b = f.devices[1];
        SyncingDevice mac{f.client, a, {}};
        SyncingDevice laptop{f.client, b, {}};

        // An event of a type this server has never heard of, with an array payload, travels as well.
        QJsonObject future = sessionEvent(eventId(0, 1, actorA));
        future.insert("type", "ADD_GOAL");
        future.insert("object_id", "GOAL");
        // The number is 2^53 + 1, which a double cannot hold; it would come back as
        // 9007199254740992. The later comparison thus shows that payloads pass through without
        // such rounding.
        future.insert("payload", QJsonArray{QJsonObject{
                                     {"id", "g1"}, {"minutes", 90}, {"big", qint64(9007199254740993)}}});
        const QList<QJsonObject> sent{sessionEvent(eventId(0, 0, actorA)), future,
                                      statusEvent(eventId(0, 2, actorA), "SESSION", actorA)};
        const QJsonObject first = mac.sync(sent);
        const QStringList keys = first.keys();
        // QJsonObject returns its keys sorted, so the list is compared in alphabetical order. It
        // must be these four members and no others.
        QCOMPARE(keys, (QStringList{"client_last_sync_id", "new_events", "status", "sync_token"}));
        // The reply names the last event taken from this device, which tells it what it need not
        // send again.
        QCOMPARE(first.value(u"client_last_sync_id").toString(), eventId(0, 2, actorA));
        QCOMPARE(newEvents(first).size(), 0); // its own events do not come back

        const QJsonObject received = laptop.sync();
        QCOMPARE(newEvents(received), sent); // verbatim, in arrival order
        // Empty, as the laptop has not sent an event of its own yet.
        QCOMPARE(received.value(u"client_last_sync_id").toString(), QString());
        QCOMPARE(received.value(u"status").toObject().value(u"actor_id").toString(), actorA);

        const QList<QJsonObject> answer{sessionEvent(eventId(5, 0, actorB))};
        QCOMPARE(newEvents(laptop.sync(answer)).size(), 0);
        // The first sync of the mac brings the laptop's event. The next brings nothing, because
        // the token of the reply in between has moved past it.
        QCOMPARE(newEvents(mac.sync()), answer);
        QCOMPARE(newEvents(mac.sync()).size(), 0);
        QCOMPARE(newEvents(laptop.sync()).size(), 0);

        // A reply that was lost: the device sends its older token and gets the same events again.
        SyncingDevice replay{f.client, b, {}};
        // The device starts from an empty token, but `answer` is missing from the result: it came
        // from this same device, and own events are left out here as well.
        QCOMPARE(newEvents(replay.sync()), sent);
    }

    void newEventsKeepArrivalOrder()
    {
        Fixture f({"ann@example.com", "ann@example.com", "ann@example.com"});
        QVERIFY(f.ready());
        const Device& a = f.devices[0];
        const Device& b = f.devices[1];
        const Device& c = f.devices[2];
        SyncingDevice first{f.client, a, {}};
        SyncingDevice second{f.client, b, {}};
        SyncingDevice third{f.client, c, {}};
        const QJsonObject later = sessionEvent(eventId(60, 0, actorA));
        const QJsonObject earlier = sessionEvent(eventId(0, 0, actorB)); // an older id that arrives second
        // These two calls set the arrival order. Ids must ascend only within one request, so the
        // older id is accepted although a newer one is already stored.
        first.sync({later});
        second.sync({earlier});
        QCOMPARE(newEvents(third.sync()), (QList<QJsonObject>{later, earlier}));
    }

    void repeatsAreKeptOnce()
    {
        Fixture f({"ann@example.com", "ann@example.com"});
        QVERIFY(f.ready());
        const Device& a = f.devices[0];
        const Device& b = f.devices[1];
        SyncingDevice mac{f.client, a, {}};
        SyncingDevice laptop{f.client, b, {}};
        const QJsonObject event = sessionEvent(eventId(0, 0, actorA));
        // The same id as `event` but another name, so that the final comparison can tell which
        // copy was kept.
        QJsonObject changed = sessionEvent(eventId(0, 0, actorA), "Another name");
        mac.sync({event});
        // The app offers unacknowledged events again; another copy under the same origin id is dropped too.
        SyncingDevice again{f.client, a, {}};
        // The repeated event does not cause a refusal, and the new one behind it is still taken
        // and acknowledged.
        QCOMPARE(
            again.sync({event, sessionEvent(eventId(1, 0, actorA))}).value(u"client_last_sync_id").toString(),
            eventId(1, 0, actorA));
        again.sync({changed});
        // The laptop gets two events, not four, and the first carries its original name: the copy
        // that arrived first stays.
        QCOMPARE(newEvents(laptop.sync()), (QList<QJsonObject>{event, sessionEvent(eventId(1, 0, actorA))}));
    }

    void statusIsTheNewestStatusEvent()
    {
        Fixture f({"ann@example.com", "ann@example.com"});
        QVERIFY(f.ready());
        const Device& a = f.devices[0];
        const Device& b = f.devices[1];
        SyncingDevice mac{f.client, a, {}};
        SyncingDevice laptop{f.client, b, {}};

        // Before any: a well-formed status without an actor, which the app skips.
        const QJsonObject placeholder = mac.sync().value(u"status").toObject();
        // The whole object is compared, so an actor_id, even an empty one, would fail here.
        QCOMPARE(placeholder, (QJsonObject{{"type", "ENDED"},
                                           {"id", ""},
                                           {"name", ""},
                                           {"start_date", "1970-01-01T00:00:00Z"},
                                           {"duration_second", 0},
                                           {"pause_buffer", 0}}));

        const QJsonObject rest = statusEvent(eventId(10, 0, actorA), "REST", actorA);
        // The status in a reply is the payload of the status event with the event's type added as
        // one more member.
        QJsonObject expected = rest.value(u"payload").toObject();
        expected.insert("type", "REST");
        QCOMPARE(mac.sync({rest}).value(u"status").toObject(), expected);

        // An older status that arrives later does not win, on any device.
        laptop.sync({statusEvent(eventId(5, 0, actorB), "PAUSE_SESSION", actorB)});
        // The event with id 5 arrived after the one with id 10, so the ids decide which status is
        // newest, not the arrival.
        QCOMPARE(laptop.sync().value(u"status").toObject(), expected);

        // A status event whose payload no device could read is passed on but never becomes the status.
        QJsonObject unreadable = statusEvent(eventId(20, 0, actorB), "ENDED", actorB);
        unreadable.insert("payload", withoutMember(unreadable.value(u"payload").toObject(), "start_date"));
        const QJsonObject reply = laptop.sync({unreadable});
        QCOMPARE(reply.value(u"status").toObject(), expected);
        // The mac receives two events here, the pause with id 5 and then this one, hence last().
        QCOMPARE(newEvents(mac.sync()).last(), unreadable);

        const QJsonObject ended = statusEvent(eventId(30, 0, actorB), "ENDED", actorB);
        expected = ended.value(u"payload").toObject();
        expected.insert("type", "ENDED");
        // A readable status with the newest id, 30, replaces the old one, also when it came from
        // the other device.
        laptop.sync({ended});
        QCOMPARE(mac.sync().value(u"status").toObject(), expected);
    }

    void finalStatusEventMayBeOlder()
    {
        Fixture f({"ann@example.com"});
        QVERIFY(f.ready());
        const Device& a = f.devices[0];
        SyncingDevice mac{f.client, a, {}};
        const QList<QJsonObject> events{sessionEvent(eventId(1, 0, actorA)),
                                        sessionEvent(eventId(2, 0, actorA)),
                                        statusEvent(eventId(0, 5, actorA))};
        const QJsonObject reply = mac.sync(events);
        // The acknowledged id is that of the last event sent, eventId(0, 5), not the greatest,
        // eventId(2, 0). This fits the rule that client_last_sync_id names the last event of the
        // request.
        QCOMPARE(reply.value(u"client_last_sync_id").toString(), eventId(0, 5, actorA));
    }

    void longBacklogsComeInParts()
    {
        ServerSettings settings;
        // The limit is for replies alone: the mac uploads seven events in one request below, and
        // all of them are taken.
        settings.maxEventsPerReply = 3;
        Fixture f({"ann@example.com", "ann@example.com"}, settings);
        QVERIFY(f.ready());
        const Device& a = f.devices[0];
        const Device& b = f.devices[1];
        SyncingDevice mac{f.client, a, {}};
        SyncingDevice laptop{f.client, b, {}};
        QList<QJsonObject> sent;
        for (int i = 0; i < 7; ++i)
            sent.append(sessionEvent(eventId(i, 0, actorA)));
        mac.sync(sent);

        // The laptop's own event is taken whole; what it receives comes three at a time.
        QList<QJsonObject> received = newEvents(laptop.sync({sessionEvent(eventId(100, 0, actorB))}));
        QCOMPARE(received.size(), 3);
        // With the three above, the parts are 3 + 3 + 1 = 7, and the final sync is empty. Each
        // continues from the token of the part before, so an event skipped or sent twice would
        // show in the comparison with `sent`.
        for (int part : {3, 1, 0}) {
            const QList<QJsonObject> events = newEvents(laptop.sync());
            QCOMPARE(events.size(), part);
            received += events;
        }
        QCOMPARE(received, sent);
        // The event the laptop sent along with its first sync has reached the mac, although the
        // laptop's own reply was cut to three.
        QCOMPARE(newEvents(mac.sync()).size(), 1);
    }

    void syncTokensBelongToOneAccount()
    {
        Fixture f({"ann@example.com", "bob@example.com"});
        QVERIFY(f.ready());
        const Device& ann = f.devices[0];
        const Device& bob = f.devices[1];
        SyncingDevice annsMac{f.client, ann, {}};
        annsMac.sync({sessionEvent(eventId(0, 0, actorA))});
        const QString token = annsMac.syncToken;
        QVERIFY(!token.isEmpty());

        // The access token is valid, so the request is refused only because the sync token belongs
        // to the other account.
        const Response stolen = f.client.post("/v1/sync", syncRequest({}, token), bob.accessToken);
        QCOMPARE(stolen.status, 400);
        QCOMPARE(stolen.message(), "sync_token was not issued to this account");
        SyncingDevice bobsMac{f.client, bob, {}};
        // With an empty token, the second account would get everything meant for it from the
        // start, and that is nothing.
        QCOMPARE(newEvents(bobsMac.sync()).size(), 0); // Ann's events stay Ann's
    }

    // The server's data folder was wiped: a device that kept its token is started over, as with no token,
    // and then goes on from the new token.
    void aTokenOfWipedDataStartsTheDeviceOver()
    {
        Fixture f({"ann@example.com"});
        QVERIFY(f.ready());
        SyncingDevice before{f.client, f.devices[0], {}};
        before.sync({sessionEvent(eventId(0, 0, actorA))});
        const QString oldToken = before.syncToken;
        QVERIFY(!oldToken.isEmpty());

        QVERIFY(f.harness.wipe());
        f.client.setPort(f.harness.httpPort());
        // The accounts went with the data, so the devices sign in afresh; the same address twice
        // makes two devices of one account. The port is set first because the server may have come
        // back on another one.
        const auto mac = signIn(f.client, f.harness.outboxPath(), "ann@example.com");
        const auto laptop = signIn(f.client, f.harness.outboxPath(), "ann@example.com");
        QVERIFY(mac && laptop);
        const QJsonObject laptopEvent = sessionEvent(eventId(1, 0, actorB));
        // Gives the mac something to receive. The event was stored after the wipe, so getting it
        // with the old token shows that the server began from the start of the new data.
        SyncingDevice{f.client, *laptop, {}}.sync({laptopEvent});

        const Response again = f.client.post("/v1/sync", syncRequest({}, oldToken), mac->accessToken);
        QCOMPARE(again.status, 200);
        QCOMPARE(newEvents(again.json().toObject()), QList<QJsonObject>{laptopEvent});
        SyncingDevice after{f.client, *mac, again.json().toObject().value(u"sync_token").toString()};
        // A refused sync returns an empty object, from which newEvents would also read no events.
        // This check makes sure that the new token was accepted.
        QVERIFY(after.sync().contains(u"new_events"));
        QCOMPARE(newEvents(after.sync()).size(), 0);
    }

    void legacyUpload_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("kept");
        // In this older format the payload is a text holding JSON, and the ids need not have the
        // form of event ids: "a1" will do.
        const QJsonObject entry{{"local_event_id", "a1"},
                                {"origin_event_id", "a1"},
                                {"object_id", "SESSION"},
                                {"type", "ADD_SESSION"},
                                {"payload", "{\"id\":\"s\"}"}};
        // Each member may be null, but it must be there: the last row leaves out the payload and
        // is refused.
        const QJsonObject nulls{{"local_event_id", QJsonValue()},
                                {"origin_event_id", QJsonValue()},
                                {"object_id", QJsonValue()},
                                {"type", QJsonValue()},
                                {"payload", QJsonValue()}};
        QTest::newRow("entries") << compact(QJsonArray{entry, nulls}) << 200 << QString() << 2;
        QTest::newRow("nothing to upload") << QByteArray("[]") << 200 << QString() << 0;
        // The repeat is accepted with 200 but stored once, so one row is expected for two entries.
        QTest::newRow("the same entry twice") << compact(QJsonArray{entry, entry}) << 200 << QString() << 1;
        QTest::newRow("an object") << compact(entry) << 400 << "The legacy upload must be a JSON array" << 0;
        QTest::newRow("payload parsed") << compact(QJsonArray{withMember(entry, "payload", QJsonObject{})})
                                        << 400 << "[0].payload must be a string or null" << 0;
        QTest::newRow("member missing")
            << compact(QJsonArray{withoutMember(entry, "payload")}) << 400 << "[0].payload is missing" << 0;
    }
    void legacyUpload()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(int, kept);
        Fixture f({"ann@example.com"});
        QVERIFY(f.ready());
        const Device& a = f.devices[0];
        const Response response = f.client.send("POST", "/v0/sync", body, a.accessToken);
        QCOMPARE(response.status, status);
        QCOMPARE(response.message(), message);
        // Only the rows of this account are counted. The refused bodies must leave none behind.
        QCOMPARE(countRows(f.harness.databasePath(),
                           "SELECT COUNT(*) FROM legacy_events WHERE account_id = ?", {a.userId}),
                 kept);
        // This runs for the malformed bodies too and still expects 401, so the missing token is
        // noticed before the body is judged.
        QCOMPARE(f.client.send("POST", "/v0/sync", body).status, 401);
    }
};

QTEST_GUILESS_MAIN(TestSync)
#include "test_sync.moc"
