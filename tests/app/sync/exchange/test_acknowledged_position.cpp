// How far a sync reply moves the device's position when the timer status went last in its request, older than
// the changes sent with it: against the stand-in server over loopback.

#include "EventSamples.h"
#include "MediatorDevice.h"
#include "app/sync/EventLogQueries.h"
#include "app/sync/PostSyncMetadata.h"
#include "server/ServerTestSupport.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;
namespace srv = kairu::server::test;

namespace {

// A device of a signed-in account against the stand-in server.
struct MediatorFixture
{
    MediatorFixture() : device(server.harness.httpPort())
    {
        commit.defaults->setInteger(u"apiVersion"_qs, 1); // no old log to upload
        if (server.ready())
            device.signIn(server.devices[0].accessToken);
    }

    PostSyncMetadata request() { return await(device.mediator.payloadToSendToServer()).value(); }
    std::optional<PostResponse> send(const PostSyncMetadata& request)
    {
        auto reply = await(device.service.sync(request));
        return reply ? std::optional<PostResponse>(*reply) : std::nullopt;
    }
    qint64 unsent()
    {
        return await(EventLogQueries(*commit.dataController, commit.eventController).countUnsentEvents())
            .value_or(-1);
    }
    qint64 heldByServer()
    {
        return srv::countRows(server.harness.databasePath(), u"SELECT COUNT(*) FROM events"_qs);
    }
    bool startTimer()
    {
        SessionStatusPayload status = sampleStatusPayload();
        status.actorId = commit.actorId;
        return bool(commit.repository.handleEvent(
            EventObject::SessionStatus(SessionStatusType::StartSession(status))));
    }

    srv::Fixture server{{u"ann@example.com"_qs}};
    MediatorDevice device;
    CommitFixture& commit = device.commit;
    EventControllerAndSessionMediator& mediator = device.mediator;
};

} // namespace

class TestAcknowledgedPosition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Two requests end with the same timer status; the second, which also carries a newer change, vanishes
    // (its socket died). The reply to the first acknowledges what the first carried and no more: the newer
    // change still waits, and the next exchange takes it to the server.
    void aReplyAcknowledgesOnlyWhatItsRequestCarried_data()
    {
        QTest::addColumn<bool>(
            "changeInFirst"); // the first request also carried a change newer than the status
        QTest::newRow("the status alone first") << false;
        QTest::newRow("the status and a newer change first") << true;
    }
    void aReplyAcknowledgesOnlyWhatItsRequestCarried()
    {
        QFETCH(bool, changeInFirst);
        MediatorFixture f;
        QVERIFY(f.server.ready());
        QVERIFY(f.startTimer());
        if (changeInFirst)
            QVERIFY(f.commit.repository.addSession(CommitFixture::session(u"Plan"_qs)));
        const PostSyncMetadata first = f.request();
        const auto reply = f.send(first);
        QVERIFY(reply);

        QVERIFY(f.commit.repository.addSession(CommitFixture::session(u"Write"_qs, 30)));
        const PostSyncMetadata vanished = f.request();
        QCOMPARE(vanished.clientLastSyncId, first.clientLastSyncId);
        QCOMPARE(vanished.eventSources.size(), first.eventSources.size() + 1);

        await(f.mediator.handleRemoteDataSuccess(*reply));
        QCOMPARE(f.unsent(), 1);
        const PostSyncMetadata next = f.request();
        QCOMPARE(next.eventSources.size(), 1);
        QCOMPARE(next.eventSources.first().localEventId,
                 vanished.eventSources.at(first.eventSources.size() - 1).localEventId);
        const auto nextReply = f.send(next);
        QVERIFY(nextReply);
        await(f.mediator.handleRemoteDataSuccess(*nextReply));
        QCOMPARE(f.unsent(), 0);
        QCOMPARE(f.heldByServer(), qint64(vanished.eventSources.size()));
    }

    // A reply that comes after a newer one was applied (the other carrier's, or the same request's twice)
    // echoes a position this device has passed: the changes past it stay acknowledged. Counted as waiting,
    // they would ask for a sync that takes nothing new and then wait until the next change.
    void anOlderReplyDoesNotMoveThePositionBack_data()
    {
        QTest::addColumn<bool>("withStatus");  // the timer status went last, older than the change
        QTest::addColumn<bool>("sameRequest"); // both replies answer the same request
        QTest::newRow("a change, then a newer one") << false << false;
        QTest::newRow("the status and a change, sent twice") << true << true;
    }
    void anOlderReplyDoesNotMoveThePositionBack()
    {
        QFETCH(bool, withStatus);
        QFETCH(bool, sameRequest);
        MediatorFixture f;
        QVERIFY(f.server.ready());
        if (withStatus)
            QVERIFY(f.startTimer());
        QVERIFY(f.commit.repository.addSession(CommitFixture::session(u"Plan"_qs)));
        const auto older = f.send(f.request());
        QVERIFY(older);
        if (!sameRequest)
            QVERIFY(f.commit.repository.addSession(CommitFixture::session(u"Write"_qs, 30)));
        const auto newer = f.send(f.request());
        QVERIFY(newer);

        await(f.mediator.handleRemoteDataSuccess(*newer));
        QCOMPARE(f.unsent(), 0);
        await(f.mediator.handleRemoteDataSuccess(*older));
        QCOMPARE(f.unsent(), 0);
        QVERIFY(f.request().eventSources.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAcknowledgedPosition)
#include "test_acknowledged_position.moc"
