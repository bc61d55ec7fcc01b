// The old log's upload through the sync mediator, against the stand-in server over loopback.

#include "MediatorDevice.h"
#include "app/sync/PostSyncMetadata.h"
#include "server/ServerTestSupport.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;
namespace srv = kairu::server::test;

namespace {

// The real service, counting the uploads it was asked for.
class CountingSyncService final : public KairuSyncServicable
{
public:
    QFuture<tl::expected<PostResponse, RequestError>> sync(const PostSyncMetadata& request) override
    {
        return real->sync(request);
    }
    QFuture<tl::expected<QByteArray, RequestError>> legacySync(const QList<EventStoreEntry>& events) override
    {
        ++uploadsStarted;
        return real->legacySync(events);
    }
    KairuSyncServicable* real = nullptr;
    int uploadsStarted = 0;
};

// A store carried over from the older protocol, with a mediator over it as the app wires one.
struct UploadFixture
{
    UploadFixture() : device(server.harness.httpPort(), &counting)
    {
        counting.real = &device.service;
        if (server.ready())
            device.signIn(server.devices[0].accessToken);
    }

    srv::Fixture server{{u"ann@example.com"_qs}};
    CountingSyncService counting;
    MediatorDevice device;
    CommitFixture& commit = device.commit;
    EventControllerAndSessionMediator& mediator = device.mediator;
};

} // namespace

class TestLegacyUpload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An accepted upload moves the device to the current protocol, its old position at the clock's present
    // value; a refused one changes neither, and the next request tries it again.
    void theUploadMovesTheDeviceOn_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void theUploadMovesTheDeviceOn()
    {
        QFETCH(bool, accepted);
        UploadFixture f;
        QVERIFY(f.server.ready());
        Context& context = f.commit.dataController->context();
        for (const QString& id : {u"L1"_qs, u"L2"_qs}) {
            QVERIFY(context.change(u"EventStore"_qs,
                                   u"INSERT INTO EventStore (localEventId, originEventId, objectId, type, "
                                   "payload) VALUES (?, ?, 'SESSION', 'ADD_SESSION', '{}')"_qs,
                                   {id, id}));
        }
        QVERIFY(context.save());
        f.commit.defaults->setInteger(u"apiVersion"_qs, 0);
        f.commit.defaults->setString(u"lastSyncId"_qs, u"L1"_qs);
        if (!accepted)
            accessTokenRepository()->save(u"not-a-token"_qs);
        const auto uploaded = [&f] {
            return srv::countRows(f.server.harness.databasePath(), u"SELECT COUNT(*) FROM legacy_events"_qs);
        };
        const qint64 uploadedBefore = uploaded();

        const auto built = f.mediator.payloadToSendToServer();
        QVERIFY(QTest::qWaitFor([&built] { return built.isFinished(); }, 20'000));
        QVERIFY(!built.result());
        if (accepted) {
            QVERIFY(QTest::qWaitFor([&f] { return f.commit.defaults->integerForKey(u"apiVersion"_qs) == 1; },
                                    20'000));
            QCOMPARE(uploaded(), uploadedBefore + 1); // only the entry after the position
        } else {
            // Asking again starts a second upload only once the first one's reply has been handled.
            QVERIFY(QTest::qWaitFor(
                [&f] {
                    f.mediator.payloadToSendToServer();
                    return f.counting.uploadsStarted >= 2;
                },
                20'000));
            QCOMPARE(uploaded(), uploadedBefore);
        }
        QCOMPARE(f.counting.uploadsStarted, accepted ? 1 : 2);
        QCOMPARE(f.commit.defaults->integerForKey(u"apiVersion"_qs), accepted ? 1 : 0);
        const QString position = EventController::convertHLCToStringId(f.commit.eventController.lastHLC());
        QCOMPARE(f.commit.defaults->stringForKey(u"lastSyncId"_qs).value_or(QString()),
                 accepted ? position : u"L1"_qs);
    }
};

QTEST_GUILESS_MAIN(TestLegacyUpload)
#include "test_legacy_upload.moc"
