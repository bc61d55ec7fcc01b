/*
 * Exercises a batching usage client against a real loopback HTTP peer while its timers run on
 * virtual time. Calls are queued, then the interval, a flush or quitting posts them as one JSON
 * batch; a 200 reply settles the batch, and a refusal or a missing reply puts it back in the
 * queue. Two kinds of waiting therefore alternate: advancing the scheduler reaches a deadline, and
 * the QTRY macros or settle() let the socket traffic happen. Further tests cover which endpoints
 * are accepted and what is done without settings.
 */
#include "app/account/ScriptedResponder.h"
#include "app/growth/HttpUsageAnalyticsClient.h"
#include "app/growth/UsageInstrumentation.h"
#include "platform/time/Clock.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

// Lets settings_data() use an optional text as a column, so that an absent setting differs from an
// empty one.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const QString token = u"5f0c2e9ab71d4c3e8a6b0d9f1e2c3a4b"_qs;

// Must be called before the client is made, since the warning comes while it is being built. QTest
// matches the text exactly and fails the test if the announced message never arrives, so a call
// both silences the warning and demands it.
void expectRefusal()
{
    QTest::ignoreMessage(QtWarningMsg,
                         "The usage endpoint is not https or http to this machine: no usage is sent");
}

// A client on virtual time posting to a loopback peer that answers 200 unless told otherwise.
struct Fixture
{
    // The order of these members matters: the client's URL needs the server's address, and the
    // scheduler and the client take the clock. Destruction runs the other way, so the client goes
    // before the things it was given.
    ScriptedResponder server;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    HttpUsageAnalyticsClient client{QUrl(server.baseURL() + u"/usage/batch"_qs), clock, scheduler};

    // The 60 s are the sending interval by which the tests step: nothing leaves at 59 s, and the
    // batch leaves at 60 s.
    Fixture() { client.initialize(token, 60s); }

    // The index must exist, so callers first wait until the request count has been reached. A body
    // that is not JSON gives an empty object, and the comparison that follows then fails instead
    // of crashing.
    QJsonObject body(qsizetype request) const
    {
        return QJsonDocument::fromJson(server.requests().at(request).body).object();
    }
    // An entry without an event name, such as an identify call, adds an empty text, so positions
    // still match those in the batch.
    QStringList events(qsizetype request) const
    {
        QStringList names;
        for (const QJsonValue& call : body(request).value(u"batch").toArray())
            names << call[u"event"].toString();
        return names;
    }
    // Lets replies that are already on the wire arrive; virtual time does not move.
    void settle() { QTest::qWait(50); }
};

// Every file under the test's throw-away home and XDG folders.
QStringList filesOfTheTestTree()
{
    QStringList files;
    // The walk starts one level above HOME, which takes in folders lying beside it, and
    // QDir::Hidden adds the dot files where settings and caches are often kept.
    QDirIterator it(QDir(qEnvironmentVariable("HOME") + u"/.."_qs).absolutePath(), QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

// The app's own usage client: batches on a timer, a bounded memory, the token kept out of sight.
class TestHttpUsageAnalyticsClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneBatchPerInterval()
    {
        Fixture f;
        f.client.track(u"StartSession"_qs, QVariantMap{{u"source"_qs, u"MiniPlayer"_qs}, {u"minutes"_qs, 5}});
        f.client.track(u"EditSession"_qs, std::nullopt);
        f.scheduler.advance(59s);
        // Without this pause a request sent too early might still be on its way, and the count of
        // 0 would prove nothing.
        f.settle();
        QCOMPARE(f.server.requests().size(), 0);
        f.scheduler.advance(1s);
        QTRY_COMPARE(f.server.requests().size(), 1);
        QCOMPARE(f.events(0), (QStringList{u"StartSession"_qs, u"EditSession"_qs}));
        // The client counts as sending until the reply has been handled, so the queue is looked at
        // only after that.
        QTRY_VERIFY(!f.client.sending());
        QCOMPARE(f.client.queued(), 0);

        f.client.track(u"AddBreak"_qs, QVariantMap());
        f.scheduler.advance(60s);
        QTRY_COMPARE(f.server.requests().size(), 2);
        QCOMPARE(f.events(1), QStringList{u"AddBreak"_qs});
        QTRY_VERIFY(!f.client.sending());
        // An interval that ends with an empty queue posts no request, not even an empty batch.
        f.scheduler.advance(60s);
        f.settle();
        QCOMPARE(f.server.requests().size(), 2); // nothing waited
    }

    void batchShape()
    {
        Fixture f;
        // The clock stands still throughout this test, so the time noted here must appear in each
        // of the five entries.
        const qint64 at = f.clock.nowMSecsSinceEpoch();
        f.client.track(u"StartSession"_qs, QVariantMap{{u"source"_qs, u"MiniPlayer"_qs},
                                                       {u"minutes"_qs, 5},
                                                       {u"issues"_qs, QStringList{u"a"_qs, u"b"_qs}},
                                                       {u"enabled"_qs, true}});
        // No properties and an empty map are kept apart: this call leaves the key out, while the
        // next one sends an empty object.
        f.client.track(u"EditSession"_qs, std::nullopt);
        f.client.track(u"DeleteSession"_qs, QVariantMap());
        f.client.setProfileProperties({{u"source"_qs, u"Direct"_qs}});
        f.client.incrementProfileProperty(u"AddSession"_qs, 1.0);
        // A flush sends at once, without the interval having passed.
        f.client.flush();
        QTRY_COMPARE(f.server.requests().size(), 1);

        const RecordedRequest& request = f.server.requests()[0];
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, u"/usage/batch"_qs);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        const QJsonObject body = f.body(0);
        // The fallback of -1 tells a missing key from a real 0; a plain toInt() would accept both.
        QCOMPARE(body.value(u"dropped").toInt(-1), 0);
        QCOMPARE(QDateTime::fromString(body.value(u"sent_at").toString(), Qt::ISODateWithMs), f.clock.now());
        const QJsonArray batch = body.value(u"batch").toArray();
        QCOMPARE(batch.size(), 5);
        const QString anonymous = batch[0][u"distinct_id"].toString();
        QVERIFY(!anonymous.isEmpty());
        for (const QJsonValue& call : batch) {
            QCOMPARE(call[u"distinct_id"].toString(), anonymous);
            QCOMPARE(call[u"time"].toInteger(), at);
        }
        // The whole object is compared, so an additional key fails too, as would a number or a
        // Boolean turned into text.
        QCOMPARE(batch[0].toObject(),
                 QJsonObject::fromVariantMap(
                     {{u"type"_qs, u"track"_qs},
                      {u"event"_qs, u"StartSession"_qs},
                      {u"distinct_id"_qs, anonymous},
                      {u"time"_qs, at},
                      {u"properties"_qs, QVariantMap{{u"source"_qs, u"MiniPlayer"_qs},
                                                     {u"minutes"_qs, 5},
                                                     {u"issues"_qs, QVariantList{u"a"_qs, u"b"_qs}},
                                                     {u"enabled"_qs, true}}}}));
        QVERIFY(!batch[1].toObject().contains(u"properties")); // none, not an empty one
        QCOMPARE(batch[2][u"properties"].toObject(), QJsonObject());
        QCOMPARE(batch[3][u"type"].toString(), u"profile_set"_qs);
        QCOMPARE(batch[3][u"properties"].toObject(), QJsonObject({{u"source"_qs, u"Direct"_qs}}));
        QCOMPARE(batch[4][u"type"].toString(), u"profile_add"_qs);
        QCOMPARE(batch[4][u"properties"][u"AddSession"].toDouble(), 1.0);
    }

    void tokenOnlyInTheHeader()
    {
        Fixture f;
        // An identify call is put into the batch as well, so the search for the token covers that
        // kind of entry.
        f.client.identify(u"user-1"_qs);
        f.client.track(u"LogIn"_qs, QVariantMap{{u"source"_qs, u"LoginViewButton"_qs}});
        f.client.flush();
        QTRY_COMPARE(f.server.requests().size(), 1);
        const RecordedRequest& request = f.server.requests()[0];
        QCOMPARE(request.header("Authorization"), "Bearer " + token.toUtf8());
        QVERIFY(!request.path.contains(token));
        QVERIFY(!request.body.contains(token.toUtf8()));
        // Header names are compared without regard to case, as HTTP defines them; the token may
        // stand in the Authorization header and in no other.
        for (const auto& [name, value] : request.headers)
            if (name.compare("Authorization", Qt::CaseInsensitive) != 0)
                QVERIFY2(!value.contains(token.toUtf8()), name.constData());
    }

    // The id is fixed when a call is made, not when the batch is sent. The flush comes after the
    // reset, yet the LogIn entry must still carry user-1, and the entry after it must be back on
    // the anonymous id.
    void identityFollowsTheUser()
    {
        Fixture f;
        f.client.track(u"FirstInstall"_qs, std::nullopt);
        f.client.identify(u"user-1"_qs);
        f.client.track(u"LogIn"_qs, std::nullopt);
        bool completed = false;
        f.client.reset([&completed] { completed = true; });
        // No event loop turn lies between the reset and this check, so the callback has to run
        // before reset() returns.
        QVERIFY(completed);
        f.client.track(u"AddSession"_qs, std::nullopt);
        f.client.flush();
        QTRY_COMPARE(f.server.requests().size(), 1);
        const QJsonArray batch = f.body(0).value(u"batch").toArray();
        const QString anonymous = batch[0][u"distinct_id"].toString();
        // The identify entry names both ids, which ties the anonymous calls made earlier to the
        // user.
        QCOMPARE(batch[1].toObject(), QJsonObject({{u"type"_qs, u"identify"_qs},
                                                   {u"distinct_id"_qs, u"user-1"_qs},
                                                   {u"anonymous_id"_qs, anonymous},
                                                   {u"time"_qs, f.clock.nowMSecsSinceEpoch()}}));
        QCOMPARE(batch[2][u"distinct_id"].toString(), u"user-1"_qs);
        QCOMPARE(batch[3][u"distinct_id"].toString(), anonymous); // the process's id again
    }

    void oldestDroppedBeyondTheBound()
    {
        Fixture f;
        // With 7 calls too many, E0 to E6 are dropped: the batch begins at E7 and ends at
        // E(maxQueued + 6).
        const int extra = 7;
        for (int i = 0; i < HttpUsageAnalyticsClient::maxQueued + extra; ++i)
            f.client.track(u"E%1"_qs.arg(i), std::nullopt);
        // The bound holds as soon as the calls are made, before anything has been sent.
        QCOMPARE(f.client.queued(), HttpUsageAnalyticsClient::maxQueued);
        QCOMPARE(f.client.dropped(), extra);
        f.scheduler.advance(60s);
        QTRY_COMPARE(f.server.requests().size(), 1);
        const QStringList sent = f.events(0);
        QCOMPARE(sent.size(), HttpUsageAnalyticsClient::maxQueued);
        QCOMPARE(sent.first(), u"E%1"_qs.arg(extra));
        QCOMPARE(sent.last(), u"E%1"_qs.arg(HttpUsageAnalyticsClient::maxQueued + extra - 1));
        // The loss is reported inside the batch itself, so the receiver can tell that calls are
        // missing.
        QCOMPARE(f.body(0).value(u"dropped").toInt(), extra);
        QTRY_COMPARE(f.client.dropped(), 0); // reported, so counted afresh

        f.client.track(u"After"_qs, std::nullopt);
        f.scheduler.advance(60s);
        QTRY_COMPARE(f.server.requests().size(), 2);
        QCOMPARE(f.body(1).value(u"dropped").toInt(-1), 0);
    }

    void refusedBatchIsSentAgain_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("server error") << 500;
        QTest::newRow("unauthorised") << 401;
        QTest::newRow("redirect") << 307;
    }

    // A reply other than 200 must not lose calls. The batch returns to the queue and leaves again
    // at the next interval, ahead of newer calls, and once the peer accepts it the queue is empty.
    void refusedBatchIsSentAgain()
    {
        QFETCH(int, status);
        Fixture f;
        f.server.setScript([&f, status](const RecordedRequest&) -> std::optional<ScriptedReply> {
            // A request is already on the server's list when the script is asked, so a size of 1
            // means the first attempt. The Location header goes out with each of the statuses, but
            // the redirect is to be taken as a refusal: the second attempt must come back to this
            // server.
            if (f.server.requests().size() == 1)
                return ScriptedReply{status, "no", {{"Location", "http://127.0.0.1:9/elsewhere"}}};
            return ScriptedReply{200, "{}", {}};
        });
        f.client.track(u"A"_qs, std::nullopt);
        f.scheduler.advance(60s);
        QTRY_COMPARE(f.server.requests().size(), 1);
        QTRY_COMPARE(f.client.queued(), 1); // back in the queue
        f.client.track(u"B"_qs, std::nullopt);
        f.scheduler.advance(60s);
        QTRY_COMPARE(f.server.requests().size(), 2);
        // A was queued before B and keeps its place through the failed attempt.
        QCOMPARE(f.events(1), (QStringList{u"A"_qs, u"B"_qs}));
        QTRY_VERIFY(!f.client.sending());
        QCOMPARE(f.client.queued(), 0);
    }

    void unansweredBatchIsGivenUpAndKept()
    {
        Fixture f;
        // An empty optional means that the server takes the request and never answers it.
        f.server.setScript([](const RecordedRequest&) { return std::optional<ScriptedReply>(); });
        f.client.track(u"A"_qs, std::nullopt);
        f.scheduler.advance(60s);
        QTRY_COMPARE(f.server.requests().size(), 1);
        // The request has arrived by now, so what runs out here is the wait for its reply; the
        // call is then queued again.
        f.scheduler.advance(HttpUsageAnalyticsClient::replyTimeout);
        QTRY_COMPARE(f.client.queued(), 1);
    }

    void quitSendsWhatWaits()
    {
        Fixture f;
        f.client.track(u"StopWorking"_qs, std::nullopt);
        // Quitting sends at once, and the future finishes when the reply is in, well before the
        // next interval would be due.
        const QFuture<void> done = f.client.flushAtQuit();
        QTRY_COMPARE(f.server.requests().size(), 1);
        QCOMPARE(f.events(0), QStringList{u"StopWorking"_qs});
        QTRY_VERIFY(done.isFinished());
        // 120 s would be two more intervals, so a timer still running would have had its chance.
        f.scheduler.advance(120s);
        f.settle();
        QCOMPARE(f.server.requests().size(), 1); // the timer stopped with the quit
    }

    void quitGivesUpAfterTwoSeconds()
    {
        Fixture f;
        f.server.setScript([](const RecordedRequest&) { return std::optional<ScriptedReply>(); });
        f.client.track(u"StopWorking"_qs, std::nullopt);
        const QFuture<void> done = f.client.flushAtQuit();
        QTRY_COMPARE(f.server.requests().size(), 1);
        // 1999 ms plus the 1 ms below make exactly 2 s, which pins the limit from both sides.
        f.scheduler.advance(1999ms);
        f.settle();
        QVERIFY(!done.isFinished());
        f.scheduler.advance(1ms);
        // There is no waiting here: the future must be finished by the time advance() returns.
        QVERIFY(done.isFinished());
    }

    void quitWithNothingWaitingEndsAtOnce()
    {
        Fixture f;
        // With an empty queue the future is already finished on return, so quitting is not held
        // up.
        QVERIFY(f.client.flushAtQuit().isFinished());
        f.settle();
        QCOMPARE(f.server.requests().size(), 0);
    }

    void endpoints_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << u"https://usage.example.org/batch"_qs << true;
        QTest::newRow("http to loopback") << u"http://127.0.0.1:8080/batch"_qs << true;
        QTest::newRow("http to localhost") << u"http://localhost/batch"_qs << true;
        QTest::newRow("http to IPv6 loopback") << u"http://[::1]:8080/batch"_qs << true;
        QTest::newRow("http to another host") << u"http://usage.example.org/batch"_qs << false;
        QTest::newRow("http to a LAN address") << u"http://192.168.1.10/batch"_qs << false;
        QTest::newRow("other scheme") << u"ftp://127.0.0.1/batch"_qs << false;
        // The scheme is fine, but three slashes leave the host empty, and a URL without a host is
        // refused.
        QTest::newRow("no host") << u"https:///batch"_qs << false;
        QTest::newRow("empty") << QString() << false;
    }

    void endpoints()
    {
        QFETCH(QString, endpoint);
        QFETCH(bool, accepted);
        QCOMPARE(HttpUsageAnalyticsClient::acceptsEndpoint(QUrl(endpoint)), accepted);
        if (!accepted)
            expectRefusal();
        ManualClock clock;
        ManualScheduler scheduler(clock);
        const auto client = HttpUsageAnalyticsClient::forSettings(endpoint, token, clock, scheduler);
        // The factory returns a client for a refused endpoint too, only of another type, and the
        // cast tells the two apart.
        QCOMPARE(dynamic_cast<HttpUsageAnalyticsClient*>(client.get()) != nullptr, accepted);
    }

    void plainHttpToAnotherHostSendsNothing()
    {
        ManualClock clock;
        ManualScheduler scheduler(clock);
        expectRefusal();
        // Built directly, without forSettings(), so the constructor has to refuse the address by
        // itself.
        HttpUsageAnalyticsClient client(QUrl(u"http://usage.example.org/batch"_qs), clock, scheduler);
        client.initialize(token, 60s);
        client.track(u"AddSession"_qs, std::nullopt);
        // Calls are not even kept in memory, and no timer is left pending, so nothing could be
        // sent later.
        QCOMPARE(client.queued(), 0);
        QCOMPARE(scheduler.pendingCount(), 0);
        QVERIFY(client.flushAtQuit().isFinished());
    }

    void settings_data()
    {
        QTest::addColumn<std::optional<QString>>("endpoint");
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<bool>("sends");
        QTest::newRow("neither") << std::optional<QString>() << std::optional<QString>() << false;
        QTest::newRow("token only") << std::optional<QString>() << std::optional(token) << false;
        // Here it counts only that an endpoint is present: settings() fills in the address,
        // because the server's port is known only once it runs.
        QTest::newRow("endpoint only") << std::optional(QString()) << std::optional<QString>() << false;
        QTest::newRow("both") << std::optional(QString()) << std::optional(token) << true;
    }

    // Without both settings nothing leaves the machine and nothing is written to it.
    void settings()
    {
        QFETCH(std::optional<QString>, endpoint);
        // This local token hides the constant of the same name above; it is the row's value and
        // may be absent.
        QFETCH(std::optional<QString>, token);
        QFETCH(bool, sends);
        ScriptedResponder server;
        if (endpoint)
            endpoint = server.baseURL() + u"/usage"_qs;
        // The listing is taken before the client exists, so files made while building it would
        // show up as well.
        const QStringList filesBefore = filesOfTheTestTree();
        ManualClock clock;
        ManualScheduler scheduler(clock);
        const auto client = HttpUsageAnalyticsClient::forSettings(endpoint, token, clock, scheduler);
        UsageInstrumentation::Sink sink(client, token.value_or(QString()));
        sink.track(UsageInstrumentation::EventName::FirstInstall, QVariantMap{{u"source"_qs, u"Direct"_qs}});
        sink.identify(u"user-1"_qs);
        sink.setUserProperty(UserProperty{u"Direct"_qs});
        sink.track(UsageInstrumentation::EventName::AddSession);
        // The interval passes first and quitting follows at once. Together they must give one
        // request: quitting neither sends the same batch again nor adds an empty one.
        scheduler.advance(60s);
        const QFuture<void> done = client->flushAtQuit();
        QTRY_VERIFY(done.isFinished());
        // Real time passes here so that an unwanted request could still reach the server before
        // the count is taken.
        QTest::qWait(50);
        QCOMPARE(server.requests().size(), sends ? 1 : 0);
        QCOMPARE(filesOfTheTestTree(), filesBefore);
    }
};

QTEST_GUILESS_MAIN(TestHttpUsageAnalyticsClient)
#include "test_httpusageanalyticsclient.moc"
