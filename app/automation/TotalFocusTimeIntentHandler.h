#pragma once

#include "app/automation/LegacyIntentServices.h"
#include "app/automation/types/LegacyIntentHandling.h"

namespace kairu {

// The focus time stored for today, this week or this month, read on the store's worker so the caller's
// thread never waits for the store.
class TotalFocusTimeIntentHandler final : public LegacyIntentHandler, public TotalFocusTimeIntentHandling
{
public:
    explicit TotalFocusTimeIntentHandler(LegacyIntentServices services);

    // A period outside the four known is refused.
    QFuture<LegacyIntentAnswer<TotalFocusTimeIntentResponse>>
    handle(const TotalFocusTimeIntent& intent) override;
    DatePeriodResolutionResult resolvePeriod(const TotalFocusTimeIntent& intent) override;

private:
    LegacyIntentServices m_services;
};

} // namespace kairu
