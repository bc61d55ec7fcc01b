#pragma once

#include "app/shell/VersionProvidable.h"
#include "app/shell/types/UpdateManagable.h"
#include "platform/defaults/Repository.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace kairu {

class AppState;
class Clock;
class UserDefaults;

// Whether a newer release exists, from the update feed. With no feed set, update checks are off: nothing is
// requested, no alert is raised and the settings row stays hidden. Both checks write the app state on the
// GUI thread; several may run at once, the last to finish storing its values.
class UpdateManager final : public QObject, public UpdateManagable
{
    Q_OBJECT

public:
    using ProviderFactory = std::function<std::unique_ptr<VersionProvidable>()>;

    struct Dependencies
    {
        AppState& appState;
        // When the last recorded check ran, in seconds since 1970, and the padded feed version it saw.
        std::shared_ptr<Repository<double>> lastCheckedUpdateTimeRepository;
        std::shared_ptr<Repository<QString>> lastCheckedUpdateAppVersionRepository;
        const Clock& clock;
        // A new provider for each check; empty when no feed is set.
        ProviderFactory makeProvider;
        // The running app's short version.
        std::function<std::optional<QString>()> localShortVersion;
        // Raises the update alert (showNewUpdateAlert).
        std::function<void()> showUpdateAlert;
    };

    // The same feed version is looked at again after this many days.
    static constexpr qint64 recheckDays = 28;

    explicit UpdateManager(Dependencies dependencies, QObject* parent = nullptr);

    // "lastCheckedUpdateTime" (0 by default) and "lastCheckedUpdateAppVersion" ("0.0.0") in `defaults`.
    static std::shared_ptr<Repository<double>>
    lastCheckedUpdateTimeRepository(std::shared_ptr<UserDefaults> defaults);
    static std::shared_ptr<Repository<QString>>
    lastCheckedUpdateAppVersionRepository(std::shared_ptr<UserDefaults> defaults);

    bool checksAreOn() const { return static_cast<bool>(m_dependencies.makeProvider); }

    QFuture<UpdateCheckResult> maybeCheckForMinorMajorVersionUpdate() override;
    QFuture<UpdateCheckResult> checkForNewUpdate() override;

private:
    // Runs `step` with the feed's version as written once a new provider has answered; nothing is asked
    // while checks are off.
    QFuture<UpdateCheckResult>
    withRemoteVersion(std::function<UpdateCheckResult(const QString& remote)> step);
    // Whole calendar days from the day of the last recorded check to today; none when it is no time.
    std::optional<qint64> daysSinceLastCheck() const;

    Dependencies m_dependencies;
};

// Raises the update alert, whose "$update" button calls onUpdateAvailableClick.
void showNewUpdateAlert(AppState& appState);

} // namespace kairu
