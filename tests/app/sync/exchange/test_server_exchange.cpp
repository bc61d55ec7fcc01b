// The sync records through the stand-in server over loopback HTTP: what one device writes, the server takes,
// and another device of the account reads back as the same records.
#include "ServerTestSupport.h"

#include "app/sync/EventController.h"
#include "app/sync/PostResponse.h"
#include "app/sync/PostSyncMetadata.h"
#include "platform/defaults/InMemoryRepository.h"

#include <QTest>

using namespace kairu;
using namespace kairu::server::test;

namespace {

// Both devices' clocks start here and nothing moves them, so ids made one after another cannot
// rely on time passing to differ.
const QDateTime nine = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);

// One device: its clock and the last sync token it applied.
struct SyncingDevice
{
    SyncingDevice(HttpClient& client, Device device) : client(client), device(std::move(device)) {}

    // Shared by both devices and not owned, so it must outlive them; the access token in each
    // request tells the server which device is calling.
    HttpClient& client;
    Device device;
    // Declared before ids, whose initializer takes it.
    ManualClock clock{nine};
    EventController ids{std::make_shared<InMemoryRepository<SyncMetadata>>(SyncMetadata{}, SyncMetadata{}),
                        std::make_shared<InMemoryRepository<QString>>(QString(), QString()), clock};
    QString syncToken;

    // Makes one blocking exchange. The token and the metadata change only when the reply decodes,
    // so after a failure the next call asks from the same position again.
    JsonResult<PostResponse> sync(const QList<EventSource>& events)
    {
        PostSyncMetadata request;
        // The position is the last event's id, so events must be passed oldest first; with five
        // events it is the fifth's id. With none to send, the position stored from the last reply
        // is repeated.
        request.clientLastSyncId =
            events.isEmpty() ? ids.syncMetadata().lastSyncId : events.last().localEventId;
        request.syncToken = syncToken;
        request.eventSources = events;
        request.notifyInSecond = 1500;
        request.relativeSecondElapsed = 1500;
        // Sends the bytes of the app's own encoder, so the server is tested against what the app
        // really writes.
        const Response response =
            client.send("POST", QStringLiteral("/v1/sync"), *encoder().encode(request), device.accessToken);
        // A refusal is turned into the decoder's error type, with the body and the status code in
        // it, so callers handle one kind of error.
        if (response.status != 200)
            return tl::unexpected(CodingError{CodingError::Kind::dataCorrupted,
                                              QString::fromUtf8(response.body),
                                              QString::number(response.status)});
        auto reply = PostResponse::decode(response.body);
        if (reply) {
            syncToken = reply->syncToken;
            ids.setSyncMetadata(SyncMetadata{reply->syncToken, reply->clientLastSyncId});
        }
        return reply;
    }

    // The event starts on this device, so its local and origin ids are the same. Each call takes a
    // new id from the clock, so the order of calls is the order of the events.
    EventSource own(EventObject payload)
    {
        const QString id = ids.generateId();
        return EventSource(id, id, std::move(payload));
    }
};

// The id S9 is what the test looks for at the end in the status the server hands to the other
// device.
SessionStatusPayload running()
{
    SessionStatusPayload status;
    status.id = QStringLiteral("S9");
    status.name = QStringLiteral("Read");
    status.project = Project::makeDefault();
    status.startDate = nine;
    status.durationSecond = 1500;
    return status;
}

} // namespace

class TestServerExchange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordsReachTheOtherDeviceUnchanged();
};

void TestServerExchange::recordsReachTheOtherDeviceUnchanged()
{
    // The same address twice gives two devices of one account, which is why the server passes A's
    // events on to B.
    Fixture f({u"ann@example.com"_qs, u"ann@example.com"_qs});
    QVERIFY(f.ready());
    SyncingDevice a{f.client, f.devices[0]};
    SyncingDevice b{f.client, f.devices[1]};

    // Before anything was synced the reply carries the server's stand-in status.
    const auto first = b.sync({});
    QVERIFY2(first, qPrintable(first ? QString() : first.error().localizedDescription()));
    // This first exchange also leaves B with a sync token, so its next one asks from here on.
    QVERIFY(first->newEvents.isEmpty());

    Profile profile;
    profile.id = QStringLiteral("PR1");
    profile.name = QStringLiteral("Deep work");
    // One record of each kind, among them an Unknown one with a type given as plain text, which
    // has to survive the trip too. A braced list is evaluated left to right, so the ids are made
    // in the order listed.
    const QList<EventSource> sent{
        a.own(EventObject::Session(SessionType::AddSession{SessionTaskStruct{u"S1"_qs,
                                                                             u"Write"_qs,
                                                                             QString(),
                                                                             nine,
                                                                             nine.addSecs(1500),
                                                                             SessionTaskType::fullFocus,
                                                                             QString(),
                                                                             {}}})),
        a.own(EventObject::Project(ProjectType::EditProjects{{OptionalProject{u"P1"_qs, u"Home"_qs, 2.0}}})),
        a.own(EventObject::Profile(ProfileType::AddProfile{{profile}})),
        a.own(EventObject::Unknown(UnknownMetadata{
            u"TODO"_qs, u"ADD_TODO"_qs, ChangeDictionary{{u"id"_qs, QJsonValue(u"T1"_qs)}}, std::nullopt})),
        a.own(EventObject::SessionStatus(SessionStatusType::StartSession(running()))),
    };
    const auto acknowledged = a.sync(sent);
    QVERIFY2(acknowledged,
             qPrintable(acknowledged ? QString() : acknowledged.error().localizedDescription()));
    QCOMPARE(acknowledged->clientLastSyncId, sent.last().localEventId);

    const auto received = b.sync({});
    QVERIFY2(received, qPrintable(received ? QString() : received.error().localizedDescription()));
    // Checked before the loop, which indexes both lists by the same i; the records must therefore
    // also arrive in the order they were sent.
    QCOMPARE(received->newEvents.size(), sent.size());
    for (qsizetype i = 0; i < sent.size(); ++i)
        QVERIFY2(received->newEvents[i].toEventSource() == sent[i], qPrintable(sent[i].payload.type()));
    // The running session as the server now sees it.
    QVERIFY(received->status);
    QCOMPARE(received->status->type, u"SESSION"_qs);
    QCOMPARE(received->status->id, u"S9"_qs);

    // B's clock takes in what it received, so its next id sorts after A's.
    for (const EventSourceDBDTO& event : received->newEvents)
        QVERIFY(b.ids.receive(event.originEventId));
    // Both clocks stand at the same time and A has made five ids while B has made none, so it is
    // receive() that has to carry B past A's fifth. Only the first 20 characters of A's id are
    // compared.
    QVERIFY(b.ids.generateId() > sent.last().originEventId.left(20));
}

// Unlike QTEST_GUILESS_MAIN, this picks the application class by the Qt modules the test is linked
// with.
QTEST_MAIN(TestServerExchange)
#include "test_server_exchange.moc"
