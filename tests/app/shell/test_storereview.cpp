#include "app/settings/AppStateFixture.h"

#include "app/shell/StoreReviewManager.h"

#include <QtTest>

using namespace kairu;
using namespace kairu::test;

namespace {

class CountingRequester final : public ReviewRequesting
{
public:
    void requestReview() override { ++requests; }
    int requests = 0;
};

constexpr qint64 dayMs = 24LL * 60 * 60 * 1000;

// The review prompt over a fresh standard domain on virtual time.
struct ReviewFixture
{
    ReviewFixture(std::optional<QString> version = u"2.3.1.145"_qs)
    {
        AppStateFixture::clearDefaults();
        manager = std::make_unique<StoreReviewManager>(Defaults::standard(), std::move(version), requester,
                                                       clock, scheduler);
    }

    UserDefaults& defaults() { return *Defaults::standard(); }
    // Asks, then lets the delay pass.
    void askAndWait()
    {
        manager->askForReview();
        scheduler.advance(StoreReviewManager::requestDelay);
    }
    // Stored as after a request of `version` `daysAgo` days ago, past the counting.
    void askedBefore(const QString& version, qint64 daysAgoMs)
    {
        defaults().setInteger(StoreReviewManager::storeReviewInitialDelayCountKey, 20);
        defaults().setString(StoreReviewManager::lastVersionPromptedForReviewKey, version);
        defaults().setDate(StoreReviewManager::lastDateReviewPromptedKey, clock.now().addMSecs(-daysAgoMs));
    }

    ManualClock clock{QDateTime::fromString(u"2024-06-01T10:00:00Z"_qs, Qt::ISODate)};
    ManualScheduler scheduler{clock};
    std::shared_ptr<CountingRequester> requester = std::make_shared<CountingRequester>();
    std::unique_ptr<StoreReviewManager> manager;
};

} // namespace

class TestStoreReview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first twenty returns to idle only count; the 21st asks, 2 s later, and stores version and date.
    void countsTwentyThenAsks()
    {
        ReviewFixture f;
        for (int i = 0; i < 20; ++i)
            f.askAndWait();
        QCOMPARE(f.requester->requests, 0);
        QCOMPARE(f.defaults().integerForKey(StoreReviewManager::storeReviewInitialDelayCountKey), 20);
        f.manager->askForReview();
        f.scheduler.advance(std::chrono::milliseconds(1999));
        QCOMPARE(f.requester->requests, 0);
        QVERIFY(!f.defaults().stringForKey(StoreReviewManager::lastVersionPromptedForReviewKey));
        f.scheduler.advance(std::chrono::milliseconds(1));
        QCOMPARE(f.requester->requests, 1);
        QCOMPARE(f.defaults().stringForKey(StoreReviewManager::lastVersionPromptedForReviewKey),
                 std::optional(u"2.3.1.145"_qs));
        QCOMPARE(f.defaults().dateForKey(StoreReviewManager::lastDateReviewPromptedKey),
                 std::optional(f.clock.now()));
        QCOMPARE(f.defaults().integerForKey(StoreReviewManager::storeReviewInitialDelayCountKey), 20);
        // Asked for this version: never again for it.
        f.clock.advance(400 * dayMs);
        f.askAndWait();
        QCOMPARE(f.requester->requests, 1);
    }

    // After a request, a new version needs 122 days; the same version never asks again.
    void versionAndDays_data()
    {
        QTest::addColumn<QString>("askedVersion");
        QTest::addColumn<qint64>("agoMs");
        QTest::addColumn<bool>("asks");
        QTest::newRow("new version, 121 days") << "2.3.0.140" << 121 * dayMs << false;
        QTest::newRow("new version, 122 days less a second") << "2.3.0.140" << 122 * dayMs - 1000 << false;
        QTest::newRow("new version, 122 days") << "2.3.0.140" << 122 * dayMs << true;
        QTest::newRow("same version, 300 days") << "2.3.1.145" << 300 * dayMs << false;
        QTest::newRow("same short version, other build") << "2.3.1.144" << 200 * dayMs << true;
    }

    void versionAndDays()
    {
        QFETCH(QString, askedVersion);
        QFETCH(qint64, agoMs);
        QFETCH(bool, asks);
        ReviewFixture f;
        f.askedBefore(askedVersion, agoMs);
        f.askAndWait();
        QCOMPARE(f.requester->requests, asks ? 1 : 0);
    }

    // No date stored counts as asked 123 days ago; a stored value that is no date likewise.
    void missingDateLetsThrough()
    {
        ReviewFixture f;
        f.defaults().setInteger(StoreReviewManager::storeReviewInitialDelayCountKey, 20);
        f.defaults().setString(StoreReviewManager::lastDateReviewPromptedKey, u"yesterday"_qs);
        f.askAndWait();
        QCOMPARE(f.requester->requests, 1);
    }

    // Two calls within the delay both ask: the version is stored only when a request runs.
    void twoCallsWithinTheDelay()
    {
        ReviewFixture f;
        f.defaults().setInteger(StoreReviewManager::storeReviewInitialDelayCountKey, 20);
        f.manager->askForReview();
        f.manager->askForReview();
        f.scheduler.advance(StoreReviewManager::requestDelay);
        QCOMPARE(f.requester->requests, 2);
    }

    // A build without its version never asks, and counts nothing.
    void noVersionNoRequest()
    {
        ReviewFixture f(std::nullopt);
        for (int i = 0; i < 25; ++i)
            f.askAndWait();
        QCOMPARE(f.requester->requests, 0);
        QVERIFY(!f.defaults().object(StoreReviewManager::storeReviewInitialDelayCountKey).isValid());
    }
};

QTEST_GUILESS_MAIN(TestStoreReview)
#include "test_storereview.moc"
