#pragma once

#include "app/automation/types/LegacyIntentEnums.h"

#include <QString>
#include <memory>
#include <optional>

namespace kairu {

struct UserActivity;

// A handler's answer to a request of the older intent scheme: its code and, when the app should carry on
// with something of its own, the activity for that.
struct LegacyIntentResponse
{
    LegacyIntentResponse() = default;
    LegacyIntentResponse(IntentResponseCode code, std::shared_ptr<const UserActivity> userActivity)
        : code(code), userActivity(std::move(userActivity))
    {
    }
    virtual ~LegacyIntentResponse() = default;

    IntentResponseCode code = IntentResponseCode::unspecified;
    std::shared_ptr<const UserActivity> userActivity;
};

// The answers that carry nothing beyond their code.
struct StartSessionIntentResponse final : LegacyIntentResponse
{
    using LegacyIntentResponse::LegacyIntentResponse;
};
struct SelectProjectIntentResponse final : LegacyIntentResponse
{
    using LegacyIntentResponse::LegacyIntentResponse;
};
struct LastPeriodIntentResponse final : LegacyIntentResponse
{
    using LegacyIntentResponse::LegacyIntentResponse;
};
struct FinishSessionIntentResponse final : LegacyIntentResponse
{
    using LegacyIntentResponse::LegacyIntentResponse;
};
struct AbandonSessionOrStopBreakIntentResponse final : LegacyIntentResponse
{
    using LegacyIntentResponse::LegacyIntentResponse;
};
struct ToggleSessionPauseIntentResponse final : LegacyIntentResponse
{
    using LegacyIntentResponse::LegacyIntentResponse;
};
struct BreakSessionIntentResponse final : LegacyIntentResponse
{
    using LegacyIntentResponse::LegacyIntentResponse;
};

// The total focus time of a period: the readable text, the period asked for and the minutes unrounded.
struct TotalFocusTimeIntentResponse final : LegacyIntentResponse
{
    using LegacyIntentResponse::LegacyIntentResponse;

    static TotalFocusTimeIntentResponse success(DatePeriod period, QString durationString);

    std::optional<QString> durationString;
    DatePeriod period = DatePeriod::unknown;
    std::optional<double> durationMinute;
};

} // namespace kairu
