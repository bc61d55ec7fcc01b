#pragma once

#include "app/automation/types/LegacyIntentHandling.h"

namespace kairu {

// The summary widget's choice of days: taken as it is.
class LastPeriodIntentHandler final : public LegacyIntentHandler, public LastPeriodIntentHandling
{
public:
    LastPeriodResolutionResult resolvePeriod(const LastPeriodIntent& intent) override
    {
        return LastPeriodResolutionResult::success(intent.period);
    }
};

} // namespace kairu
