/*
 * Decides on each call whether a rating request is due, and hands a due one to the scheduler. The
 * gates run in order: a known app version, the call count, the version last asked for, then the
 * date last asked. The stored defaults carry that state between runs, and the delayed callback
 * writes the version and date that later calls are checked against.
 */
#include "app/shell/StoreReviewManager.h"

#include "Environment/ProcessEnvironment.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <QLoggingCategory>

namespace kairu {

namespace {
Q_LOGGING_CATEGORY(lcReview, "kairu.review")

// A missing date counts as asked 123 days ago, so the first request is not held back by it.
constexpr qint64 missingDateAgeSeconds = 123LL * 24 * 60 * 60;
constexpr qint64 dayMs = 24LL * 60 * 60 * 1000;
} // namespace

StoreReviewManager::StoreReviewManager(std::shared_ptr<UserDefaults> defaults,
                                       std::optional<QString> appVersion,
                                       std::shared_ptr<ReviewRequesting> requester, const Clock& clock,
                                       Scheduler& scheduler)
    : m_defaults(std::move(defaults)), m_appVersion(std::move(appVersion)), m_requester(std::move(requester)),
      m_clock(clock), m_scheduler(scheduler)
{
    if (!m_appVersion)
        qCInfo(lcReview) << "The build has no version; the app never asks for a rating";
}

std::optional<QString> StoreReviewManager::bundleAppVersion()
{
    const auto shortVersion = ProcessEnv::infoValue(QStringLiteral("CFBundleShortVersionString"));
    const auto build = ProcessEnv::infoValue(QStringLiteral("CFBundleVersion"));
    if (!shortVersion || !build)
        return std::nullopt;
    return *shortVersion + QLatin1Char('.') + *build;
}

void StoreReviewManager::askForReview()
{
    if (!m_appVersion)
        return;
    const QString version = *m_appVersion;
    const qint64 count = m_defaults->integerForKey(storeReviewInitialDelayCountKey);
    // Both tests use the count read before the write, so the call that raises it from 19 to 20
    // still stops here. The next one reads 20, passes, and leaves the stored count at 20.
    if (count < minimumInitialDelayCount)
        m_defaults->setInteger(storeReviewInitialDelayCountKey, count + 1);
    if (count < minimumInitialDelayCount)
        return;
    if (m_defaults->stringForKey(lastVersionPromptedForReviewKey) == version)
        return;
    const QDateTime now = m_clock.now();
    const QDateTime last =
        m_defaults->dateForKey(lastDateReviewPromptedKey).value_or(now.addSecs(-missingDateAgeSeconds));
    if (now.toMSecsSinceEpoch() < last.toMSecsSinceEpoch() + minimumDaysSinceLastReview * dayMs)
        return;
    m_requests.push_back(m_scheduler.after(requestDelay, [this, version] {
        m_requester->requestReview();
        // Stored only after the request has gone out, so a request cancelled during the delay does
        // not use up this version.
        m_defaults->setString(lastVersionPromptedForReviewKey, version);
        m_defaults->setDate(lastDateReviewPromptedKey, m_clock.now());
    }));
}

} // namespace kairu
