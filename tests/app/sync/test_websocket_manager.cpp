// The sync channel's table of (status, event) on fake sockets and virtual time: what each pair does to the
// status, the failure count, the socket, the ping timer and the pending attempt; then the back-off, the
// delayed attempt, the debounce, the ping, the receive path and the reports of dropped sockets.
#include "WebsocketFakes.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace kairu;
using namespace kairu::test;
using Event = WebsocketManager::Event;
using Kind = WebsocketManagerStatus::Kind;

// The event travels through a QVariant when it is a column of the data table, so Qt Test needs it
// as a metatype; without this, addColumn<Event> and QFETCH(Event, ...) in table() don't compile.
// The macro has to stand at global scope.
Q_DECLARE_METATYPE(WebsocketManager::Event)

namespace {

// A complete reply with nothing in it to apply: no new events and no running session. Its token T1
// is what receiving() looks for to see that the decoded reply reached the mediator.
const QString serverSync = QStringLiteral(
    R"({"type":"V1/SERVER_SYNC","payload":{"sync_token":"T1","client_last_sync_id":"","new_events":[],)"
    R"("status":null}})");

// Turns a kind into text so that a failed QCOMPARE prints two readable names and the data rows can
// state the expected status as a string. The switch has no default, which lets the compiler warn
// when a kind is added; the final return covers values outside the enumeration.
QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::attemptToConnect:
        return QStringLiteral("attemptToConnect");
    case Kind::connected:
        return QStringLiteral("connected");
    case Kind::initializing:
        return QStringLiteral("initializing");
    case Kind::disconnected:
        return QStringLiteral("disconnected");
    case Kind::connecting:
        return QStringLiteral("connecting");
    case Kind::notAuthorized:
        return QStringLiteral("notAuthorized");
    }
    return {};
}

// Brings the channel to `status` with two failed attempts behind it (none for `initializing`).
void prepare(ChannelFixture& f, const QString& status)
{
    // Stops before signing in, because leaving this status takes a ready event. The rows for it
    // therefore start with a count of 0 and with no pending attempt.
    if (status == u"initializing")
        return;
    f.signIn();
    // Two refusals put the count at 2, which keeps the three possible effects of an event apart in
    // the table: 2 means kept, 0 means reset and 3 means one more failure. Starting from 0 would
    // make kept and reset look alike.
    for (int failure = 0; failure < 2; ++failure) {
        f.attempt();
        f.socket()->refused();
    }
    QCOMPARE(f.channel.connectionRetry(), 2);
    // A disconnect cancels the attempt that the second refusal scheduled but leaves the count at
    // 2, so the disconnected rows can still show a reset.
    if (status == u"disconnected") {
        f.channel.send(Event::disconnect());
    } else if (status == u"notAuthorized" || status == u"notAuthorized, authorised") {
        // The authorisation flag and the status are two separate things. The event is sent while
        // the flag is false; for the name with the suffix the flag is then raised again without an
        // event, so the status stays notAuthorized and a later try finds permission to connect.
        f.channel.setIsAuthorized(false);
        f.channel.send(Event::userNotAuthorized());
        f.channel.setIsAuthorized(status != u"notAuthorized");
    } else if (status != u"attemptToConnect") {
        // Reached for connecting and connected. attemptToConnect needs no step of its own, since
        // the second refusal has already left an attempt pending.
        f.attempt();
        if (status == u"connected") {
            f.socket()->serverOpens();
            // Lets the 200 ms debounce run out, so the request that follows the handshake is
            // already sent and the count is back at 0. Without the wait, the connected rows would
            // start with 0 messages instead of 1.
            f.advance(200);
        }
    }
    // Drops what follows the comma: "notAuthorized, authorised" differs from "notAuthorized" in
    // the flag, not in the status, so both are compared as "notAuthorized".
    QCOMPARE(kindName(f.channel.status().kind()), status.section(u',', 0, 0));
}

} // namespace

// Drives the channel from the outside: fake sockets play the server, and time moves when a test
// advances it, so limits can be checked to the millisecond. Each test that needs a channel builds
// its own fixture, so no status, count or socket carries over. A slot ending in _data supplies the
// rows for the slot of the same name and is not run as a test itself.
class TestWebsocketManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void table_data();
    void table();
    void backoffBands_data();
    void backoffBands();
    void attemptStampAndDelay();
    void attemptReadsTheTokenWhenDue();
    void address_data();
    void address();
    void syncRequestsAreDebounced();
    void initializeSyncLeadsToOneRequest();
    void nothingToSend();
    void pingAndMissingPong_data();
    void pingAndMissingPong();
    void unansweredHandshakesClimbTheBackoff();
    void handshakeAnsweredInTimeIsKept();
    void receiving();
    void replyRenewsConnectedOnlyOverTheCurrentSocket();
    void replyAfterSignOutIsNotApplied();
    void requestGoesOnlyOverItsOwnSocket();
    void closeAndRefusal();
    void droppedSocketsAreIgnored();
};

// Fills the table of expectations for table(). The columns after the event describe the channel
// directly after send() returns, before any time has passed.
void TestWebsocketManager::table_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<Event>("event");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("retry");
    QTest::addColumn<bool>("socket");
    QTest::addColumn<bool>("pingTimer");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<int>("sent"); // binary messages on the socket

    // Holds one row as plain literals so the table stays readable. The event's name is kept beside
    // the event because it serves as the row's label, and the status text is also the argument for
    // prepare().
    struct Cell
    {
        const char* status;
        const char* eventName;
        Event event;
        const char* after;
        int retry;
        bool socket, pingTimer, pending;
        int sent;
    };
    // The two tries differ in the back-off: from a count of 2, where an attempt results, the
    // forced one starts over at 0 and the unforced one goes on to 3. Neither brings a token, so
    // the attempt takes the stored one.
    const Event forced = Event::tryToConnect(true, std::nullopt);
    const Event unforced = Event::tryToConnect(false, std::nullopt);
    // Each status with every event. Counts start at 2; at 0 in initializing and once connected (the exchange
    // that follows the handshake has gone out, one message).
    const Cell cells[] = {
        {"attemptToConnect", "forced try", forced, "attemptToConnect", 0, false, false, true, 0},
        {"attemptToConnect", "unforced try", unforced, "attemptToConnect", 3, false, false, true, 0},
        {"attemptToConnect", "connectionSuccessful", Event::connectionSuccessful(), "attemptToConnect", 2,
         false, false, true, 0},
        {"attemptToConnect", "sync", Event::sync(), "attemptToConnect", 0, false, false, true, 0},
        {"attemptToConnect", "ping", Event::ping(), "attemptToConnect", 2, false, false, true, 0},
        {"attemptToConnect", "pingFail", Event::pingFail(), "attemptToConnect", 0, false, false, true, 0},
        {"attemptToConnect", "genericFail", Event::genericFail(), "attemptToConnect", 0, false, false, true,
         0},
        {"attemptToConnect", "disconnect", Event::disconnect(), "disconnected", 2, false, false, false, 0},
        {"attemptToConnect", "userNotAuthorized", Event::userNotAuthorized(), "notAuthorized", 2, false,
         false, false, 0},
        {"attemptToConnect", "ready", Event::ready(), "attemptToConnect", 2, false, false, true, 0},

        {"connected", "forced try", forced, "connected", 0, true, true, false, 2},
        {"connected", "unforced try", unforced, "connected", 0, true, true, false, 2},
        {"connected", "connectionSuccessful", Event::connectionSuccessful(), "connected", 0, true, true,
         false, 1},
        {"connected", "sync", Event::sync(), "connected", 0, true, true, false, 2},
        {"connected", "ping", Event::ping(), "connected", 0, true, true, false, 1},
        {"connected", "pingFail", Event::pingFail(), "attemptToConnect", 0, false, false, true, 0},
        {"connected", "genericFail", Event::genericFail(), "attemptToConnect", 0, false, false, true, 0},
        {"connected", "disconnect", Event::disconnect(), "disconnected", 0, false, false, false, 0},
        {"connected", "userNotAuthorized", Event::userNotAuthorized(), "notAuthorized", 0, false, false,
         false, 0},
        {"connected", "ready", Event::ready(), "connected", 0, true, true, false, 1},

        {"initializing", "forced try", forced, "initializing", 0, false, false, false, 0},
        {"initializing", "connectionSuccessful", Event::connectionSuccessful(), "initializing", 0, false,
         false, false, 0},
        {"initializing", "sync", Event::sync(), "initializing", 0, false, false, false, 0},
        {"initializing", "ping", Event::ping(), "initializing", 0, false, false, false, 0},
        {"initializing", "pingFail", Event::pingFail(), "initializing", 0, false, false, false, 0},
        {"initializing", "genericFail", Event::genericFail(), "initializing", 0, false, false, false, 0},
        // Kept before `ready`, so nothing connects before the start-up migration has run.
        {"initializing", "disconnect", Event::disconnect(), "initializing", 0, false, false, false, 0},
        {"initializing", "userNotAuthorized", Event::userNotAuthorized(), "notAuthorized", 0, false, false,
         false, 0},
        {"initializing", "ready", Event::ready(), "disconnected", 0, false, false, false, 0},

        {"disconnected", "forced try", forced, "attemptToConnect", 0, false, false, true, 0},
        {"disconnected", "unforced try", unforced, "attemptToConnect", 3, false, false, true, 0},
        {"disconnected", "connectionSuccessful", Event::connectionSuccessful(), "disconnected", 2, false,
         false, false, 0},
        {"disconnected", "sync", Event::sync(), "attemptToConnect", 2, false, false, true, 0},
        {"disconnected", "ping", Event::ping(), "disconnected", 2, false, false, false, 0},
        {"disconnected", "pingFail", Event::pingFail(), "attemptToConnect", 0, false, false, true, 0},
        {"disconnected", "genericFail", Event::genericFail(), "attemptToConnect", 0, false, false, true, 0},
        {"disconnected", "disconnect", Event::disconnect(), "disconnected", 2, false, false, false, 0},
        {"disconnected", "userNotAuthorized", Event::userNotAuthorized(), "notAuthorized", 2, false, false,
         false, 0},
        {"disconnected", "ready", Event::ready(), "disconnected", 2, false, false, false, 0},

        {"connecting", "forced try", forced, "connecting", 2, true, true, false, 0},
        {"connecting", "connectionSuccessful", Event::connectionSuccessful(), "connected", 2, true, true,
         false, 0},
        {"connecting", "sync", Event::sync(), "connecting", 2, true, true, false, 0},
        {"connecting", "ping", Event::ping(), "connecting", 2, true, true, false, 0},
        {"connecting", "pingFail", Event::pingFail(), "attemptToConnect", 3, false, false, true, 0},
        {"connecting", "genericFail", Event::genericFail(), "attemptToConnect", 3, false, false, true, 0},
        {"connecting", "disconnect", Event::disconnect(), "disconnected", 2, false, false, false, 0},
        {"connecting", "userNotAuthorized", Event::userNotAuthorized(), "notAuthorized", 2, false, false,
         false, 0},
        {"connecting", "ready", Event::ready(), "connecting", 2, true, true, false, 0},

        {"notAuthorized", "forced try", forced, "notAuthorized", 2, false, false, false, 0},
        {"notAuthorized, authorised", "forced try", forced, "attemptToConnect", 0, false, false, true, 0},
        {"notAuthorized, authorised", "unforced try", unforced, "attemptToConnect", 3, false, false, true, 0},
        {"notAuthorized", "connectionSuccessful", Event::connectionSuccessful(), "notAuthorized", 2, false,
         false, false, 0},
        {"notAuthorized, authorised", "sync", Event::sync(), "notAuthorized", 2, false, false, false, 0},
        {"notAuthorized", "ping", Event::ping(), "notAuthorized", 2, false, false, false, 0},
        {"notAuthorized, authorised", "pingFail", Event::pingFail(), "notAuthorized", 2, false, false, false,
         0},
        {"notAuthorized, authorised", "genericFail", Event::genericFail(), "notAuthorized", 2, false, false,
         false, 0},
        {"notAuthorized", "disconnect", Event::disconnect(), "disconnected", 2, false, false, false, 0},
        {"notAuthorized", "userNotAuthorized", Event::userNotAuthorized(), "notAuthorized", 2, false, false,
         false, 0},
        {"notAuthorized, authorised", "ready", Event::ready(), "notAuthorized", 2, false, false, false, 0},
    };
    // The label joins status and event, as in "connected, sync", so a failure names its pair. The
    // values have to be streamed in the order in which the columns were added.
    for (const Cell& c : cells)
        QTest::addRow("%s, %s", c.status, c.eventName)
            << QString::fromLatin1(c.status) << c.event << QString::fromLatin1(c.after) << c.retry << c.socket
            << c.pingTimer << c.pending << c.sent;
}

// Runs one pair: brings the channel to the status, sends the event and compares everything the row
// describes. Where an attempt is expected, it also follows that attempt until it is due.
void TestWebsocketManager::table()
{
    QFETCH(QString, status);
    QFETCH(Event, event);
    QFETCH(QString, after);
    QFETCH(int, retry);
    QFETCH(bool, socket);
    QFETCH(bool, pingTimer);
    QFETCH(bool, pending);
    QFETCH(int, sent);
    ChannelFixture f;
    prepare(f, status);
    // Remembered before the event, to tell afterwards whether the socket was kept or dropped. It
    // may be null for statuses without a socket.
    auto* before = f.socket();

    // No time passes between this and the checks below. A sync event on an open channel must
    // therefore send at once, taking the messages from 1 to 2, whereas the channel's sync() method
    // waits for the debounce.
    f.channel.send(event);

    QCOMPARE(kindName(f.channel.status().kind()), after);
    QCOMPARE(f.channel.connectionRetry(), retry);
    QCOMPARE(f.channel.socketTask() != nullptr, socket);
    QCOMPARE(f.channel.hasPingTimer(), pingTimer);
    QCOMPARE(f.channel.hasPendingConnection(), pending);
    // A row that expects a socket demands the same object as before, so a silent reconnect fails.
    // Otherwise the earlier socket, if there was one, must have been cancelled; it can still be
    // read here because a dropped socket is deleted later, by the event loop.
    if (socket)
        QCOMPARE(f.socket(), before); // kept, not replaced
    else if (before)
        QVERIFY(before->cancelled);
    // Having no socket counts as 0 messages, so rows that end without one state 0 even if the
    // dropped socket had sent something.
    QCOMPARE(f.socket() ? f.socket()->sent.size() : 0, sent);
    if (after == u"attemptToConnect") { // scheduled from now, without jitter
        // With a count of 3 the delay is 3000 ms: the status is stamped 3 s ahead, is still
        // waiting after 2999 ms and is connecting after 3000 ms. This ties the count in the row to
        // the wait that really follows.
        const qint64 delay = exponentialFallbackInMilliseconds(retry, 0);
        QCOMPARE(f.channel.status().date(), f.clock.now().addSecs(delay / 1000));
        f.advance(delay - 1);
        QVERIFY(f.channel.status().kind() == Kind::attemptToConnect);
        f.advance(1);
        QVERIFY(f.channel.status().kind() == Kind::connecting);
    }
}

// Gives, per failure count, the delay with the smallest and the largest jitter. The lower bounds
// equal 1.5 to the power of the count in seconds, cut to whole seconds: a count of 4 gives 5.06,
// so 5000 ms. From 15 on, where the power would be about 437 s, both bounds are 300000 ms, so the
// cap applies after the jitter is added. The count of 1000000 makes sure that a power too large
// for a double still ends at the cap.
void TestWebsocketManager::backoffBands_data()
{
    QTest::addColumn<qint64>("retry");
    QTest::addColumn<qint64>("lowest");
    QTest::addColumn<qint64>("highest");
    const qint64 table[][3] = {{0, 1000, 2000},      {1, 1000, 2000},      {2, 2000, 3000},
                               {3, 3000, 4000},      {4, 5000, 6000},      {5, 7000, 8000},
                               {6, 11000, 12000},    {7, 17000, 18000},    {8, 25000, 26000},
                               {9, 38000, 39000},    {10, 57000, 58000},   {11, 86000, 87000},
                               {12, 129000, 130000}, {13, 194000, 195000}, {14, 291000, 292000},
                               {15, 300000, 300000}, {18, 300000, 300000}, {1000000, 300000, 300000}};
    for (const auto& row : table)
        QTest::addRow("retry %lld", row[0]) << row[0] << row[1] << row[2];
}

// Passes the jitter in as an argument, so the bounds are exact and don't depend on chance. The
// random source is checked on its own for its range, with both 0 and 1000 allowed.
void TestWebsocketManager::backoffBands()
{
    QFETCH(qint64, retry);
    QFETCH(qint64, lowest);
    QFETCH(qint64, highest);
    QCOMPARE(exponentialFallbackInMilliseconds(retry, 0), lowest);
    QCOMPARE(exponentialFallbackInMilliseconds(retry, 1000), highest);
    for (int i = 0; i < 200; ++i) {
        const int jitter = randomBackoffJitter();
        QVERIFY(jitter >= 0 && jitter <= 1000);
    }
}

// Separates the moment shown in the status from the moment the attempt starts. The count is 0, so
// the base delay of 1000 ms plus 999 ms of jitter gives 1999 ms.
void TestWebsocketManager::attemptStampAndDelay()
{
    ChannelFixture f;
    f.jitter = 999;
    const QDateTime asked = f.clock.now();
    f.signIn();
    // 1999 ms away: the stamp shows whole seconds, the attempt waits the whole delay.
    QCOMPARE(f.channel.status().date(), asked.addSecs(1));
    f.advance(1998);
    QVERIFY(f.channel.status().kind() == Kind::attemptToConnect);
    // The socket is created when the attempt is due, not when it is scheduled; a millisecond
    // before the end there must be none.
    QCOMPARE(f.sockets.size(), 0);
    f.advance(1);
    QVERIFY(f.channel.status().kind() == Kind::connecting);
    QCOMPARE(f.sockets.size(), 1);
    QVERIFY(f.socket()->running);
}

// Shows which token an attempt uses: one carried by the event wins over the store, and without one
// the store is read when the attempt starts, not when it is scheduled.
void TestWebsocketManager::attemptReadsTheTokenWhenDue()
{
    ChannelFixture f;
    // Signs in step by step because the event must carry a token of its own. The ready event has
    // to come first, since a try has no effect while the channel is initializing.
    f.channel.send(Event::ready());
    f.channel.setIsAuthorized(true);
    f.channel.send(Event::tryToConnect(true, u"given"_qs));
    // Changed after the try but before the attempt is due. The address must still hold "given", so
    // the store doesn't override a token that came with the event.
    f.tokens->value = u"renewed"_qs;
    f.attempt();
    QCOMPARE(f.socket()->url.query(), u"token=given"_qs);

    f.socket()->refused(); // the next attempt has no token of its own
    // The refusal has already scheduled the next attempt at this point. Finding this later value
    // in the address proves that the store is read at the last moment, so a token renewed during a
    // long back-off is used.
    f.tokens->value = u"renewed-again"_qs;
    f.attempt();
    QCOMPARE(f.socket()->url.query(), u"token=renewed-again"_qs);
}

// Covers how the token is put into the address and which addresses are refused. An address column
// left empty makes address() expect a failed attempt in place of a socket.
void TestWebsocketManager::address_data()
{
    QTest::addColumn<QString>("wsUrl");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("address"); // empty: the attempt counts as a failure
    QTest::newRow("loopback") << "ws://127.0.0.1:7000/sync"
                              << "abc-_.~9"
                              << "ws://127.0.0.1:7000/sync?token=abc-_.~9";
    // The characters & + = must arrive as %26, %2B and %3D. Unescaped, the & would end the token
    // and begin another parameter, and many servers read a plus in a query as a space.
    QTest::newRow("ampersand and plus stay intact") << "wss://sync.example.org"
                                                    << "a&b+c=d"
                                                    << "wss://sync.example.org?token=a%26b%2Bc%3Dd";
    // An empty token doesn't stop the attempt; the parameter is sent without a value.
    QTest::newRow("no token stored") << "wss://sync.example.org/ws"
                                     << ""
                                     << "wss://sync.example.org/ws?token=";
    QTest::newRow("localhost") << "ws://localhost:9/"
                               << "t"
                               << "ws://localhost:9/?token=t";
    QTest::newRow("IPv6 loopback") << "ws://[::1]:9/"
                                   << "t"
                                   << "ws://[::1]:9/?token=t";
    // Plain ws is accepted in the loopback rows above, but for another host it would carry the
    // token over the network unencrypted, so no socket is opened.
    QTest::newRow("unencrypted to another host") << "ws://sync.example.org"
                                                 << "t"
                                                 << "";
    QTest::newRow("not a websocket address") << "https://sync.example.org"
                                             << "t"
                                             << "";
    QTest::newRow("no address") << ""
                                << "t"
                                << "";
}

void TestWebsocketManager::address()
{
    QFETCH(QString, wsUrl);
    QFETCH(QString, token);
    QFETCH(QString, address);
    ChannelFixture f(wsUrl);
    f.tokens->value = token;
    f.signIn();
    // The expected warning has to be announced before the attempt that causes it. It also acts as
    // a check, because Qt Test fails the test if an announced message never comes.
    if (address.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Websocket disconnect failure"_qs));
    f.attempt();
    if (address.isEmpty()) {
        QCOMPARE(f.sockets.size(), 0);
        QVERIFY(f.channel.status().kind() == Kind::attemptToConnect);
        QCOMPARE(f.channel.connectionRetry(), 1); // a failure while connecting: the back-off climbs
        return;
    }
    // Compared in encoded form, byte for byte, so that a token with wrong or missing escapes can't
    // pass after being decoded for display.
    QCOMPARE(f.socket()->url.toEncoded(), address.toUtf8());
}

// Shows that every call to sync() starts the 200 ms wait afresh. The calls come at 0, 150 and 300
// ms and the loop ends at 450 ms; a wait counted from the first call would have sent at 200 ms.
// The one request is due at 500 ms, so there is none at 499 ms.
void TestWebsocketManager::syncRequestsAreDebounced()
{
    ChannelFixture f;
    f.connect();
    f.advance(200); // the request that follows the handshake
    QCOMPARE(f.socket()->sent.size(), 1);
    for (int i = 0; i < 3; ++i) {
        f.channel.sync();
        f.advance(150);
    }
    QCOMPARE(f.socket()->sent.size(), 1);
    f.advance(49);
    QCOMPARE(f.socket()->sent.size(), 1);
    f.advance(1);
    QCOMPARE(f.socket()->sent.size(), 2);
    const QJsonObject sent = QJsonDocument::fromJson(f.socket()->sent.last()).object();
    QCOMPARE(sent.value(u"type").toString(), u"V1/CLIENT_SYNC"_qs);
    QCOMPARE(f.channel.connectionRetry(), 0);
}

// The server's demand to sync goes through the same 200 ms wait as a local one.
void TestWebsocketManager::initializeSyncLeadsToOneRequest()
{
    ChannelFixture f;
    f.connect();
    f.advance(200);
    const int before = f.socket()->sent.size();
    f.socket()->serverSends(u"{\"type\":\"V1/INITIALIZE_SYNC\"}"_qs);
    f.advance(199);
    QCOMPARE(f.socket()->sent.size(), before);
    // Waits well beyond the missing millisecond, so that a second request caused by the same
    // message would be noticed too.
    f.advance(1000);
    QCOMPARE(f.socket()->sent.size(), before + 1);
}

// When the mediator has no request to offer, the channel asks once and stays as it is: nothing is
// sent, no status is announced and the connection isn't treated as failed. The spy is attached
// after connecting, so it sees just the sync.
void TestWebsocketManager::nothingToSend()
{
    ChannelFixture f;
    f.mediator.request.reset();
    f.connect();
    QSignalSpy statuses(&f.channel, &WebsocketManager::statusChanged);
    f.advance(200);
    QCOMPARE(f.mediator.requestsBuilt, 1);
    QCOMPARE(f.socket()->sent.size(), 0);
    QCOMPARE(statuses.count(), 0);
    QVERIFY(f.channel.status().kind() == Kind::connected);
}

void TestWebsocketManager::pingAndMissingPong_data()
{
    QTest::addColumn<bool>("afterRequest"); // the ping follows a request, not the 30-second tick
    QTest::addColumn<bool>("pong");
    QTest::newRow("tick, pong") << false << true;
    QTest::newRow("tick, no pong") << false << false;
    QTest::newRow("request, pong") << true << true;
    QTest::newRow("request, no pong") << true << false;
}

// A link that died without a word is found by the pong missing 10 s after a ping, whether the ping came with
// the tick or right after a request; the channel reconnects, and the new socket syncs.
void TestWebsocketManager::pingAndMissingPong()
{
    QFETCH(bool, afterRequest);
    QFETCH(bool, pong);
    ChannelFixture f;
    // Without a request the sync on connection sends nothing and therefore doesn't ping, which
    // leaves the 30-second tick as the source of the first ping.
    if (!afterRequest)
        f.mediator.request.reset();
    f.connect();
    auto* socket = f.socket();
    f.advance(200); // the sync on connection
    if (!afterRequest) {
        // With the 200 ms already passed this makes 29999 ms, one short of the tick.
        f.advance(29'799);
        QCOMPARE(socket->pings, 0);
        f.advance(1);
    }
    QCOMPARE(socket->pings, 1);
    // More requests meanwhile neither ping again nor move the deadline.
    f.advance(5000);
    // Arrives 5 s after the ping. If the request it leads to restarted the deadline, the dead link
    // would be found later than the 10 s checked below.
    socket->serverSends(u"{\"type\":\"V1/INITIALIZE_SYNC\"}"_qs);
    f.advance(4999);
    QCOMPARE(socket->pings, 1);
    QVERIFY(f.channel.status().kind() == Kind::connected);
    // The pong comes 9999 ms after the ping, one millisecond before the deadline, which is still
    // in time.
    if (pong)
        socket->serverPongs();
    else
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"^WebsocketManager error on send ping"_qs));
    f.advance(1);
    QCOMPARE(socket->cancelled, !pong);
    QCOMPARE(f.channel.hasPingTimer(), pong);
    if (pong) {
        QVERIFY(f.channel.status().kind() == Kind::connected);
        return;
    }
    QVERIFY(f.channel.status().kind() == Kind::attemptToConnect);
    // Losing an open connection starts the back-off at 0, unlike a failure while connecting, which
    // adds one.
    QCOMPARE(f.channel.connectionRetry(), 0);
    // Taken before reconnecting, so that exactly one more build is counted for the new socket. In
    // the tick rows the mediator is asked as well but has nothing to send, hence the 0 messages
    // below.
    const int built = f.mediator.requestsBuilt;
    f.attempt();
    QVERIFY(f.socket() != socket);
    f.socket()->serverOpens();
    f.advance(200);
    QCOMPARE(f.mediator.requestsBuilt, built + 1);
    QCOMPARE(f.socket()->sent.size(), afterRequest ? 1 : 0);
}

// A handshake that is never answered reports nothing, and asking to connect meanwhile changes nothing: 10 s
// after the socket was started the attempt counts as failed, the socket is dropped, and each such attempt
// waits longer before the next, as refused ones do.
void TestWebsocketManager::unansweredHandshakesClimbTheBackoff()
{
    const qint64 deadline = WebsocketManager::handshakeTimeout.count();
    ChannelFixture f;
    f.signIn();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        f.attempt();
        auto* socket = f.socket();
        // A forced try would normally reset the count, but during a handshake it must neither do
        // that, nor open a second socket, nor move the deadline.
        f.channel.send(Event::tryToConnect(true, std::nullopt));
        f.advance(deadline - 1);
        QVERIFY(f.channel.status().kind() == Kind::connecting);
        QVERIFY(!socket->cancelled);
        // Announced anew in every round, because one announcement covers one message.
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(u"^Websocket disconnect failure.*no handshake"_qs));
        f.advance(1);
        QVERIFY(socket->cancelled);
        QVERIFY(f.channel.status().kind() == Kind::attemptToConnect);
        // The count follows the rounds, so the next attempts are 1, 2 and 3 s away.
        QCOMPARE(f.channel.connectionRetry(), attempt);
        QCOMPARE(f.channel.status().date(),
                 f.clock.now().addSecs(exponentialFallbackInMilliseconds(attempt, 0) / 1000));
        QCOMPARE(f.sockets.size(), attempt);
    }
}

// The handshake completes one millisecond before its deadline, and time then runs far past it: a
// deadline left active after the opening would drop a working connection. The wait mustn't be made
// much longer, because the first request goes out with a ping 200 ms after the opening, and its
// missing pong would end the connection 10 s later.
void TestWebsocketManager::handshakeAnsweredInTimeIsKept()
{
    ChannelFixture f;
    f.signIn();
    f.attempt();
    auto* socket = f.socket();
    f.advance(WebsocketManager::handshakeTimeout.count() - 1);
    socket->serverOpens();
    f.advance(WebsocketManager::handshakeTimeout.count());
    QVERIFY(f.channel.status().kind() == Kind::connected);
    QCOMPARE(f.socket(), socket);
    QVERIFY(!socket->cancelled);
    QCOMPARE(f.channel.connectionRetry(), 0);
}

// Sends first what must not be applied and then a proper reply over the same socket. Bad input may
// be reported or passed over, but it must not cost the connection.
void TestWebsocketManager::receiving()
{
    ChannelFixture f;
    f.connect();
    auto* socket = f.socket();
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"^Websocket Manager generic error"_qs));
    socket->serverSends(u"not json"_qs);
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"^WebsocketManager didReceive data"_qs));
    // The same bytes are applied when they come as text at the end, so it is the binary frame that
    // is turned down here, not the content.
    socket->serverSendsBinary(serverSync.toUtf8());
    socket->serverSends(u"{\"type\":\"V1/SERVER_SYNC\",\"payload\":{\"sync_token\":\"T\"}}"_qs); // silent
    socket->serverSends(u"{\"type\":\"V1/CLIENT_SYNC\"}"_qs);
    QCOMPARE(f.mediator.replies.size(), 0);
    QCOMPARE(f.channel.socketTask(), socket); // still receiving
    // Moves the clock away from the moment of connecting, so that the date in the final status can
    // only come from the reply.
    f.clock.advance(5000);
    socket->serverSends(serverSync);
    QCOMPARE(f.mediator.replies.size(), 1);
    QCOMPARE(f.mediator.replies.first().syncToken, u"T1"_qs);
    QCOMPARE(f.channel.status(), WebsocketManagerStatus::connected(f.clock.now()));
}

// Applying a reply takes time, and the socket may be gone when it is done. The status is renewed
// with the moment the work finished, here 3 s after the reply arrived, and only if the channel
// hasn't moved on.
void TestWebsocketManager::replyRenewsConnectedOnlyOverTheCurrentSocket()
{
    ChannelFixture f;
    f.mediator.holdReplies = true;
    f.connect();
    f.socket()->serverSends(serverSync);
    f.clock.advance(3000);
    f.mediator.finishReplies();
    QTRY_COMPARE(f.channel.status(), WebsocketManagerStatus::connected(f.clock.now()));

    // Dropped while the reply was being applied: the status tells what happened since.
    f.socket()->serverSends(serverSync);
    f.channel.send(Event::genericFail());
    const WebsocketManagerStatus attempt = f.channel.status();
    QVERIFY(attempt.kind() == Kind::attemptToConnect);
    f.mediator.finishReplies();
    // Gives a late completion the chance to change the status; without this turn of the event loop
    // the comparison could pass too early.
    QCoreApplication::processEvents();
    QCOMPARE(f.channel.status(), attempt);
}

void TestWebsocketManager::replyAfterSignOutIsNotApplied()
{
    ChannelFixture f;
    f.connect();
    auto* socket = f.socket();
    // Only the flag is lowered and no event is sent, so the reply still reaches the channel. It
    // must be stopped there, before the mediator applies it for a user who has signed out.
    f.channel.setIsAuthorized(false);
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"not signed in"_qs));
    socket->serverSends(serverSync);
    QCOMPARE(f.mediator.replies.size(), 0);
}

// A request built while one socket was open never goes out over the next one: that may belong to another
// sign-in (here: signed out and in again before the request was ready).
void TestWebsocketManager::requestGoesOnlyOverItsOwnSocket()
{
    ChannelFixture f;
    f.mediator.holdRequests = true;
    f.connect();
    f.advance(200);
    QCOMPARE(f.mediator.heldRequests.size(), 1);
    // A guarded pointer, since the first socket may be deleted while the test goes on. The check
    // further down accepts either case: gone, or still there with nothing sent.
    QPointer<FakeWebsocketTransport> first = f.socket();

    f.channel.setIsAuthorized(false);
    f.channel.send(Event::userNotAuthorized());
    f.connect();
    QVERIFY(f.socket() != first);
    // Completes the request built for the first sign-in while the second socket is already open,
    // which is the moment when it could go out over the wrong one.
    f.mediator.finishRequests();
    QCoreApplication::processEvents();
    QCOMPARE(f.socket()->sent.size(), 0);
    QVERIFY(!first || first->sent.isEmpty());

    // The new socket's own request goes out.
    f.advance(200);
    f.mediator.finishRequests();
    QCoreApplication::processEvents();
    QCOMPARE(f.socket()->sent.size(), 1);
}

void TestWebsocketManager::closeAndRefusal()
{
    ChannelFixture f;
    f.connect();
    f.advance(20'000);
    QSignalSpy statuses(&f.channel, &WebsocketManager::statusChanged);
    f.socket()->serverCloses();
    // A disconnect and then a failure: a new attempt 1-2 s away with the count at 0.
    QCOMPARE(kindName(statuses.at(0).at(0).value<WebsocketManagerStatus>().kind()), u"disconnected"_qs);
    QVERIFY(f.channel.status().kind() == Kind::attemptToConnect);
    QCOMPARE(f.channel.connectionRetry(), 0);
    QCOMPARE(f.channel.status().date(), f.clock.now().addSecs(1));

    // Refused handshakes climb the back-off.
    for (int refusal = 1; refusal <= 4; ++refusal) {
        f.attempt();
        f.socket()->refused();
        QCOMPARE(f.channel.connectionRetry(), refusal);
    }
    // After four refusals the base delay is 5000 ms, and the stamp shows it.
    QCOMPARE(f.channel.status().date(), f.clock.now().addSecs(5));
}

// A dropped socket lives on until the event loop deletes it and may still report. If the channel
// listened, the old close or refusal would end the new connection and the old reply would be
// applied.
void TestWebsocketManager::droppedSocketsAreIgnored()
{
    ChannelFixture f;
    f.connect();
    f.advance(200);
    QPointer<FakeWebsocketTransport> old = f.socket();
    f.channel.send(Event::genericFail());
    f.attempt();
    f.socket()->serverOpens();
    QVERIFY(f.channel.status().kind() == Kind::connected);
    QVERIFY(old); // deleted on the next turn of the event loop
    old->serverCloses();
    old->refused();
    old->serverSends(serverSync);
    QVERIFY(f.channel.status().kind() == Kind::connected);
    QCOMPARE(f.mediator.replies.size(), 0);
    // Delivers the pending deletion by its event type, so the test sees the object go without
    // entering an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!old);
}

// Creates a QCoreApplication without a GUI, which is enough for the timers and posted events used
// here.
QTEST_GUILESS_MAIN(TestWebsocketManager)
#include "test_websocket_manager.moc"
