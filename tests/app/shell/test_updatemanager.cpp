/*
 * Tests the update check in two halves. Most tests run UpdateManager over a provider with a fixed
 * answer, in-memory stored values and a manual clock, and look at the update flag, the alert and
 * what was recorded about the check. The last two send the real MacDirectVersionProvider to a
 * local server or a closed port and look at the version or error it returns. The fixture's
 * callbacks read its fields when they are called, so a test can change the feed or the local
 * version between two checks.
 */
#include "FeedServer.h"
#include "app/settings/AppStateFixture.h"

#include "app/design/types/AlertType.h"
#include "app/shell/MacDirectVersionProvider.h"
#include "app/shell/UpdateManager.h"
#include "app/shell/VersionChecker.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/time/WhenFinished.h"

#include <QNetworkAccessManager>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Answers every request with the version it is given, or fails as told.
class FixedVersionProvider final : public VersionProvidable
{
public:
    explicit FixedVersionProvider(VersionResult answer) : m_answer(std::move(answer)) {}
    // The future is finished when it is returned, so a check needs no event loop to get its
    // answer. The stored answer is copied and can be given again.
    QFuture<VersionResult> getVersion() override { return QtFuture::makeReadyFuture(m_answer); }

private:
    VersionResult m_answer;
};

// The update manager over an app state on virtual time, in-memory stored values and a feed that answers
// `remote`.
struct UpdateFixture
{
    explicit UpdateFixture(bool feedSet = true)
    {
        app.make();
        UpdateManager::ProviderFactory factory;
        // Without a feed the factory stays an empty function, which is how the manager learns that
        // checks are off.
        if (feedSet)
            factory = [this] {
                // Counts the providers made, one for each request. The answer is taken from remote
                // at this moment, not when the fixture was built.
                ++requests;
                return std::make_unique<FixedVersionProvider>(remote);
            };
        manager = std::make_unique<UpdateManager>(UpdateManager::Dependencies{
            *app.appState, lastTime, lastVersion, app.clock, factory, [this] { return local; },
            [this] {
                // Counts the alert and also shows it in the app state, so a test can check both
                // how often it came and its kind.
                ++alerts;
                showNewUpdateAlert(*app.appState);
            }});
    }

    // Runs a check to its end.
    static UpdateCheckResult run(QFuture<UpdateCheckResult> check)
    {
        // This blocks without running an event loop, which works because the provider's future is
        // already finished.
        check.waitForFinished();
        return check.result();
    }
    UpdateCheckResult maybeCheck() { return run(manager->maybeCheckForMinorMajorVersionUpdate()); }
    UpdateCheckResult check() { return run(manager->checkForNewUpdate()); }

    // The start half an hour before midnight UTC matters to recheckInterval, where calendar days
    // and spans of 24 hours must give different answers.
    AppStateFixture app{QDateTime::fromString(u"2024-03-04T23:30:00Z"_qs, Qt::ISODate)};
    std::shared_ptr<InMemoryRepository<double>> lastTime =
        std::make_shared<InMemoryRepository<double>>(0.0, 0.0);
    std::shared_ptr<InMemoryRepository<QString>> lastVersion =
        std::make_shared<InMemoryRepository<QString>>(u"0.0.0"_qs, u"0.0.0"_qs);
    VersionResult remote = u"1.0.0"_qs;
    std::optional<QString> local = u"1.0.0"_qs;
    int requests = 0;
    int alerts = 0;
    // Declared last, so the manager is destroyed before the app state, clock and values it was
    // given.
    std::unique_ptr<UpdateManager> manager;
};

// The real provider's answer for the feed at `url`.
VersionResult fetch(const QString& url, const QString& prefix = {})
{
    QNetworkAccessManager network;
    MacDirectVersionProvider provider({QUrl(url), prefix}, network);
    QFuture<VersionResult> answer = provider.getVersion();
    // qWaitFor keeps the event loop running, which the network access and the server in this same
    // thread both need. After 20 seconds it gives up with an error, because asking an unfinished
    // future for its result would block.
    if (!QTest::qWaitFor([&] { return answer.isFinished(); }, 20'000))
        return tl::unexpected(VersionError::requestFailed(QStringLiteral("no answer in time")));
    return answer.result();
}

} // namespace

class TestUpdateManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Whether the feed names a newer version goes to the app state, compared by number.
    void settingsRowFollowsTheFeed_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<bool>("available");
        // Compared as text, 1.10.0 would come before 1.9.0; as numbers, 10 is greater than 9.
        QTest::newRow("1.9.0 before 1.10.0") << "1.9.0"
                                             << "1.10.0" << true;
        QTest::newRow("2.0 after 1.10.5") << "2.0"
                                          << "1.10.5" << false;
        QTest::newRow("1.2 before 1.2.1") << "1.2"
                                          << "1.2.1" << true;
        // A part that is left out counts as zero, so the two are equal and no update is offered.
        QTest::newRow("1.2 is 1.2.0") << "1.2"
                                      << "1.2.0" << false;
        QTest::newRow("1.999 before 1.1000") << "1.999"
                                             << "1.1000" << true;
    }

    void settingsRowFollowsTheFeed()
    {
        QFETCH(QString, local);
        QFETCH(QString, remote);
        QFETCH(bool, available);
        UpdateFixture f;
        f.local = local;
        f.remote = remote;
        // The flag starts as the opposite of what is expected, so the row passes only if the check
        // really writes it, to false as well as to true.
        f.app.appState->setIsUpdateAvailable(!available);
        QVERIFY(f.check().has_value());
        QCOMPARE(f.app.appState->isUpdateAvailable(), available);
    }

    // A failed check leaves the flag and the stored values as they were and hands the error on.
    void failuresChangeNothing_data()
    {
        QTest::addColumn<bool>("feedFails");
        QTest::addColumn<QString>("error");
        QTest::newRow("feed") << true << "parsing failed";
        QTest::newRow("no version in the build") << false << "Invalid bundle identifier. Make sure it exists";
    }

    void failuresChangeNothing()
    {
        QFETCH(bool, feedFails);
        QFETCH(QString, error);
        UpdateFixture f;
        // 9.0 is newer than the local 1.0.0, so a check that carried on after the error would set
        // the flag and raise the alert.
        f.remote = u"9.0"_qs;
        if (feedFails)
            f.remote = tl::unexpected(VersionError::parsingFailed());
        else
            f.local.reset();
        // Both checks run, in this order, before the loop body starts; the assertions after the
        // loop therefore cover the two together.
        for (const UpdateCheckResult& result : {f.check(), f.maybeCheck()}) {
            QVERIFY(!result);
            QCOMPARE(result.error().localizedDescription(), error);
        }
        QVERIFY(!f.app.appState->isUpdateAvailable());
        // The time stays at its initial 0.0, so a failed check does not count as a recorded one.
        QCOMPARE(f.lastTime->value, 0.0);
        QCOMPARE(f.lastVersion->value, u"0.0.0"_qs);
        QCOMPARE(f.alerts, 0);
    }

    // Without a feed address nothing is asked, shown or stored, and both checks succeed.
    void noFeedNoRequest()
    {
        UpdateFixture f(false);
        f.remote = u"9.0"_qs;
        QVERIFY(!f.manager->checksAreOn());
        QVERIFY(f.check().has_value());
        QVERIFY(f.maybeCheck().has_value());
        // Succeeding is not enough: the feed would have named 9.0, and the count shows that no
        // provider was even made.
        QCOMPARE(f.requests, 0);
        QVERIFY(!f.app.appState->isUpdateAvailable());
        QCOMPARE(f.alerts, 0);
        QCOMPARE(f.lastVersion->value, u"0.0.0"_qs);
    }

    // The alert comes for a newer major or minor number only; the check is recorded either way.
    void alertOnMajorOrMinor_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<int>("alerts");
        QTest::newRow("major") << "2.0.0" << 1;
        QTest::newRow("minor") << "1.10.0" << 1;
        // From 1.9.9 to 1.9.10 only the third number grows, so no alert comes, although the
        // version is newer.
        QTest::newRow("patch") << "1.9.10" << 0;
        QTest::newRow("older") << "1.8" << 0;
    }

    void alertOnMajorOrMinor()
    {
        QFETCH(QString, remote);
        QFETCH(int, alerts);
        UpdateFixture f;
        f.local = u"1.9.9"_qs;
        f.remote = remote;
        QVERIFY(f.maybeCheck().has_value());
        QCOMPARE(f.alerts, alerts);
        QCOMPARE(f.app.appState->alert().has_value(), alerts > 0);
        if (alerts > 0)
            QVERIFY(f.app.appState->alert()->kind() == AlertType::Kind::newUpdate);
        // The version is stored in its padded form, so the expected value goes through the same
        // helper; this matters for a short one such as 1.8.
        QCOMPARE(f.lastVersion->value, VersionChecker::appendVersionSectionWithPadding(remote));
        // The manual clock has not moved since the check, so the seconds can be compared exactly.
        QCOMPARE(f.lastTime->value, double(f.app.clock.now().toSecsSinceEpoch()));
    }

    // The same feed version is looked at again from the 28th calendar day after the recorded check; a new
    // feed version at once.
    void recheckInterval_data()
    {
        QTest::addColumn<qint64>("elapsedSeconds");
        QTest::addColumn<QString>("secondFeed");
        QTest::addColumn<bool>("checkedAgain");
        const qint64 day = 24 * 60 * 60;
        // The clock starts on 4 March at 23:30. After 27 days it is 31 March at 23:30, 27 calendar
        // days on, which is too early; the next row lands on 1 April, the 28th.
        QTest::newRow("27 days") << 27 * day << "2.0" << false;
        QTest::newRow("28 days") << 28 * day << "2.0" << true;
        // From 23:30 an hour past 27 days is the 28th calendar day.
        QTest::newRow("27 days and an hour") << 27 * day + 3600 << "2.0" << true;
        QTest::newRow("27 days less an hour") << 27 * day - 3600 << "2.0" << false;
        // 2.1 differs from the recorded 2.0, so the interval does not apply, although only one day
        // has passed.
        QTest::newRow("new feed version next day") << day << "2.1" << true;
    }

    void recheckInterval()
    {
        QFETCH(qint64, elapsedSeconds);
        QFETCH(QString, secondFeed);
        QFETCH(bool, checkedAgain);
        UpdateFixture f;
        f.local = u"1.0"_qs;
        f.remote = u"2.0"_qs;
        QVERIFY(f.maybeCheck().has_value());
        QCOMPARE(f.alerts, 1);
        // Kept to show that a skipped check leaves the recorded time alone. Moving it would
        // restart the 28 days at every look, and the recheck might never come due.
        const double firstCheck = f.lastTime->value;
        // The clock advances in milliseconds, while the table holds seconds.
        f.app.clock.advance(elapsedSeconds * 1000);
        f.remote = secondFeed;
        QVERIFY(f.maybeCheck().has_value());
        QCOMPARE(f.alerts, checkedAgain ? 2 : 1);
        QCOMPARE(f.lastTime->value, checkedAgain ? double(f.app.clock.now().toSecsSinceEpoch()) : firstCheck);
    }

    // The real provider against a feed on loopback: the first version element of a 2xx reply, and nothing
    // from anything else.
    void feedOverHttp_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("error");
        QTest::newRow("first of two") << QByteArray("/feed") << "2.4.1"
                                      << "";
        QTest::newRow("bad bytes before") << QByteArray("/bytes") << "3.0"
                                          << "";
        QTest::newRow("no version") << QByteArray("/empty") << ""
                                    << "parsing failed";
        // No answer is set up for /gone below, so this row relies on how FeedServer replies to an
        // unknown path.
        QTest::newRow("not found") << QByteArray("/gone") << ""
                                   << "Invalid response for MacDirectVersionProvider";
        QTest::newRow("server error") << QByteArray("/error") << ""
                                      << "Invalid response for MacDirectVersionProvider";
        QTest::newRow("redirect not followed") << QByteArray("/moved") << ""
                                               << "Invalid response for MacDirectVersionProvider";
        QTest::newRow("over 1 MiB") << QByteArray("/huge") << ""
                                    << "The update feed is larger than 1048576 bytes";
    }

    void feedOverHttp()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, version);
        QFETCH(QString, error);
        FeedServer server;
        // replace() changes the array it is called on, so each use below works on a fresh copy of
        // this template.
        const QByteArray item = "<item><up:shortVersionString>%1</up:shortVersionString></item>";
        server.answer("/feed", 200,
                      "<rss>" + QByteArray(item).replace("%1", "2.4.1") +
                          QByteArray(item).replace("%1", "2.3.0") + "</rss>");
        server.answer("/bytes", 200, "\xff\xfe<rss>" + QByteArray(item).replace("%1", "3.0"));
        server.answer("/empty", 200, "<rss><channel/></rss>");
        // The body holds a well-formed version, so only the status code can make this row fail as
        // expected.
        server.answer("/error", 500, QByteArray(item).replace("%1", "9.9"));
        // The target would answer with 2.4.1; an empty version and a single request show that the
        // redirect was not followed.
        server.answer("/moved", 302, {}, "Location: " + server.url("/feed").toLatin1() + "\r\n");
        // The version stands at the very front, followed by as many spaces as the limit allows in
        // total, so the item itself pushes the reply over it. The whole reply must be refused,
        // even though its first bytes would do.
        server.answer("/huge", 200,
                      QByteArray(item).replace("%1", "5.0") +
                          QByteArray(MacDirectVersionProvider::maximumFeedBytes, ' '));
        const VersionResult result = fetch(server.url(path), u"up"_qs);
        QCOMPARE(result.value_or(QString()), version);
        // Each row fills either the version or the error, and the other must come out empty.
        QCOMPARE(result ? QString() : result.error().localizedDescription(), error);
        QCOMPARE(server.requests, 1);
    }

    // A feed nobody answers fails with the request's own error.
    void unreachableFeed()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        // Port 0 let the system choose a free port. It has to be read before close(), since a
        // server that is not listening reports 0.
        const quint16 port = closed.serverPort();
        closed.close();
        const VersionResult result = fetch(QStringLiteral("http://127.0.0.1:%1/feed").arg(port));
        QVERIFY(!result);
        QCOMPARE(result.error().kind(), VersionError::Kind::requestFailed);
        // The wording comes from the network layer and differs between platforms, so only its
        // presence is checked.
        QVERIFY(!result.error().localizedDescription().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUpdateManager)
#include "test_updatemanager.moc"
