#pragma once

#include "app/shell/ReviewRequesting.h"
#include "app/shell/types/StoreReviewManagable.h"
#include "platform/time/Scheduler.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace kairu {

class Clock;
class UserDefaults;

// Asks for a rating after enough use: from the 21st return to idle on, at most once per app version and once
// in 122 days, 2 s after the call. The count, the version and the date asked are kept in the standard
// defaults; the version and date are stored when the request runs. GUI thread only.
class StoreReviewManager final : public StoreReviewManagable
{
public:
    static constexpr int minimumDaysSinceLastReview = 122;
    static constexpr int minimumInitialDelayCount = 20;
    static constexpr std::chrono::seconds requestDelay{2};

    // The defaults keys.
    static inline const QString storeReviewInitialDelayCountKey =
        QStringLiteral("storeReviewInitialDelayCountKey");
    static inline const QString lastDateReviewPromptedKey = QStringLiteral("lastDateReviewPromptedKey");
    static inline const QString lastVersionPromptedForReviewKey =
        QStringLiteral("lastVersionPromptedForReviewKey");

    // `appVersion` is the short version, a dot and the build number (2.3.1.145); none when the build lacks
    // either, and then nothing is asked.
    StoreReviewManager(std::shared_ptr<UserDefaults> defaults, std::optional<QString> appVersion,
                       std::shared_ptr<ReviewRequesting> requester, const Clock& clock, Scheduler& scheduler);

    // The build's version in the form above.
    static std::optional<QString> bundleAppVersion();

    void askForReview() override;

private:
    std::shared_ptr<UserDefaults> m_defaults;
    std::optional<QString> m_appVersion;
    std::shared_ptr<ReviewRequesting> m_requester;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    // Each scheduled request runs (two calls within the delay both ask) unless the manager goes first. At
    // most one a version and 122 days, so they are simply kept.
    std::vector<Cancellable> m_requests;
};

} // namespace kairu
