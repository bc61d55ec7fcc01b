// Two devices of one account connected over the websocket to kairu-server, run as a child process, on the
// test clock: what one changes reaches the other while both stay connected, also a change made after a
// request went out and before its reply was applied.
#include "ConnectedDevice.h"
#include "app/account/types/StoredAccount.h"
#include "platform/secrets/SecretStore.h"
#include "server/ServerTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace kairu::test;
namespace srv = kairu::server::test;

using StateKind = Reachable::State::Kind;

class TestConnectedDevices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setAccountSecretStore(SecretStore::inMemory()); }
    void changeMadeWhileAReplyIsOnItsWay();
};

void TestConnectedDevices::changeMadeWhileAReplyIsOnItsWay()
{
    QTemporaryDir folder;
    const QString data = folder.filePath(u"server"_qs);
    srv::ServerProcess server(QStringLiteral(KAIRU_SERVER_PROGRAM),
                              {u"--data"_qs, data, u"--http-port"_qs, u"0"_qs, u"--ws-port"_qs, u"0"_qs});
    QVERIFY(server.start());
    srv::HttpClient client(server.httpPort);
    const QString outbox = data + u"/outbox.jsonl"_qs;
    const auto first = srv::signIn(client, outbox, u"ann@example.com"_qs);
    const auto second = srv::signIn(client, outbox, u"ann@example.com"_qs);
    QVERIFY(first && second);
    const Faults none{};
    Device a(folder.filePath(u"A"_qs), u"DEVICE-A"_qs, server.httpPort, server.websocketPort,
             first->accessToken, none);
    Device b(folder.filePath(u"B"_qs), u"DEVICE-B"_qs, server.httpPort, server.websocketPort,
             second->accessToken, none);
    const auto upToDate = [](const Device& device) {
        return device.reachable.state().kind() == StateKind::UpToDate;
    };
    QVERIFY(settle([&] { return upToDate(a) && upToDate(b); }, {&a, &b}));

    // A's request with the new category goes out; its reply is held before it is applied.
    a.gate.hold = true;
    const Project work = CommitFixture::category(u"c-work"_qs, u"Work"_qs);
    QVERIFY(a.commit.repository.addProject(work));
    QVERIFY(settle([&] { return a.gate.waiting() > 0; }, {&a, &b}));
    // Made now, the rename is in no request and the reply does not carry it.
    QVERIFY(a.commit.repository.updateProject(OptionalProject{work.id, u"Deep work"_qs}, work));
    a.gate.hold = false;
    const qsizetype held = a.gate.waiting();
    a.gate.release();
    QTRY_COMPARE_WITH_TIMEOUT(a.gate.applied(), int(held), 20'000); // virtual time stands still meanwhile
    QCOMPARE(a.reachable.state().kind(), StateKind::Syncing);

    // Nothing else happens on either device, and B still gets the rename.
    QVERIFY2(settle([&] { return b.commit.categories().contains(u"c-work Deep work"_qs); }, {&a, &b}, 20'000),
             qPrintable(b.commit.categories().join(u", ")));
    QVERIFY(settle([&] { return upToDate(a); }, {&a, &b}));
    QCOMPARE(a.reachable.itemsToSync(), 0);
    QCOMPARE(a.unsent(), 0);
    QVERIFY(a.connected() && b.connected());
}

QTEST_GUILESS_MAIN(TestConnectedDevices)
#include "test_connected_devices.moc"
