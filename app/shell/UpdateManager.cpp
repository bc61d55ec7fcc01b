/*
 * Asks a freshly made provider for the feed's version and acts on the answer in one of two ways.
 * One check sets the app state's update flag; the other raises an alert for a major or minor step
 * and remembers what it saw, so the same version is not announced at each activation. Both go
 * through one shared helper, which handles switched-off checks and failed requests before their
 * own step runs.
 */
#include "app/shell/UpdateManager.h"

#include "app/design/types/AlertType.h"
#include "app/settings/appstate/AppState.h"
#include "app/shell/VersionChecker.h"
#include "platform/defaults/UserDefaultsRepository.h"
#include "platform/time/Clock.h"
#include "platform/time/WhenFinished.h"

#include <QPromise>
#include <cmath>

namespace kairu {

UpdateManager::UpdateManager(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_dependencies(std::move(dependencies))
{
}

std::shared_ptr<Repository<double>>
UpdateManager::lastCheckedUpdateTimeRepository(std::shared_ptr<UserDefaults> defaults)
{
    return std::make_shared<UserDefaultsRepository<double>>(QStringLiteral("lastCheckedUpdateTime"), 0.0,
                                                            std::move(defaults));
}

std::shared_ptr<Repository<QString>>
UpdateManager::lastCheckedUpdateAppVersionRepository(std::shared_ptr<UserDefaults> defaults)
{
    return std::make_shared<UserDefaultsRepository<QString>>(QStringLiteral("lastCheckedUpdateAppVersion"),
                                                             QStringLiteral("0.0.0"), std::move(defaults));
}

QFuture<UpdateCheckResult>
UpdateManager::withRemoteVersion(std::function<UpdateCheckResult(const QString&)> step)
{
    // With checks off the caller gets a finished, successful result, not an error.
    if (!checksAreOn())
        return QtFuture::makeReadyFuture(UpdateCheckResult());
    // The provider lives until it has answered.
    std::shared_ptr<VersionProvidable> provider = m_dependencies.makeProvider();
    // A QPromise cannot be copied, so it is shared: the callback keeps it until the answer comes,
    // while this method takes the future from it.
    auto promise = std::make_shared<QPromise<UpdateCheckResult>>();
    promise->start();
    whenFinished(provider->getVersion(), this,
                 [promise, provider, step = std::move(step)](const QFuture<VersionResult>& answered) {
                     // A future given up without an answer (its request was dropped) is a failed request.
                     const VersionResult remote = answered.resultCount() > 0
                                                      ? answered.result()
                                                      : tl::unexpected(VersionError::requestFailed(
                                                            QStringLiteral("The request was dropped")));
                     // A feed error is passed on without running the step, so the update flag and
                     // the remembered values stay as they were.
                     promise->addResult(remote ? step(*remote) : tl::unexpected(remote.error()));
                     promise->finish();
                 });
    return promise->future();
}

std::optional<qint64> UpdateManager::daysSinceLastCheck() const
{
    const double last = m_dependencies.lastCheckedUpdateTimeRepository->get();
    // Tested before the cast below, since converting an infinite or NaN double to an integer is
    // undefined.
    if (!std::isfinite(last))
        return std::nullopt;
    const QDateTime lastCheck = QDateTime::fromMSecsSinceEpoch(qint64(last * 1000.0)).toLocalTime();
    if (!lastCheck.isValid())
        return std::nullopt;
    // Counts date changes in local time, not spans of 24 hours: a check at 23:50 is one day old at
    // 00:10. A stored time on a later date gives a negative count, which is never due for a
    // recheck.
    return lastCheck.date().daysTo(m_dependencies.clock.now().toLocalTime().date());
}

QFuture<UpdateCheckResult> UpdateManager::checkForNewUpdate()
{
    return withRemoteVersion([this](const QString& remote) -> UpdateCheckResult {
        // A patch step is enough here: 1.2.3 against a feed at 1.2.4 sets the flag, while an equal
        // or older feed version clears it.
        const std::optional<QString> local = m_dependencies.localShortVersion();
        if (!local)
            return tl::unexpected(VersionError::invalidBundleInfo());
        // By number, piece by piece: the padded texts would put 1.2 before 1.2.0 and 1.1000 before 1.999.
        m_dependencies.appState.setIsUpdateAvailable(VersionChecker::compareVersions(*local, remote) < 0);
        return {};
    });
}

QFuture<UpdateCheckResult> UpdateManager::maybeCheckForMinorMajorVersionUpdate()
{
    return withRemoteVersion([this](const QString& remote) -> UpdateCheckResult {
        const std::optional<QString> localVersion = m_dependencies.localShortVersion();
        const auto local = VersionChecker::getLocalVersionString(localVersion);
        // Leaving before the saves keeps a build without a version from marking the feed's version
        // as seen.
        if (!local)
            return tl::unexpected(local.error());
        const QString paddedRemote = VersionChecker::appendVersionSectionWithPadding(remote);
        const std::optional<qint64> days = daysSinceLastCheck();
        // With 001002000 remembered and the feed still at 1.2.0, day 27 stops here and day 28 goes
        // on. Stopping saves nothing, so the days keep counting from the last recorded check. A
        // stored time that cannot be read counts as not due, while a changed feed version passes
        // at once.
        if (paddedRemote == m_dependencies.lastCheckedUpdateAppVersionRepository->get() &&
            !(days && *days >= recheckDays))
            return {};
        // Failing to remember only means the next activation looks again.
        (void)m_dependencies.lastCheckedUpdateAppVersionRepository->save(paddedRemote);
        (void)m_dependencies.lastCheckedUpdateTimeRepository->save(
            double(m_dependencies.clock.now().toMSecsSinceEpoch()) / 1000.0);
        if (VersionChecker::isMajorOrMinorAhead(*localVersion, remote))
            m_dependencies.showUpdateAlert();
        return {};
    });
}

void showNewUpdateAlert(AppState& appState)
{
    appState.displayAlert(AlertType::newUpdate());
}

} // namespace kairu
