/*
 * Picks the handler for an older intent by testing its runtime type against the known kinds in
 * turn. The handlers for a session's start, the focus total and the category choice are given
 * services; the others are made without any.
 */
#include "app/automation/IntentHandlerModel.h"

#include "app/automation/CommandIntentHandler.h"
#include "app/automation/LastPeriodIntentHandler.h"
#include "app/automation/SelectProjectIntentHandler.h"
#include "app/automation/StartSessionIntentHandler.h"
#include "app/automation/TotalFocusTimeIntentHandler.h"

namespace kairu {

namespace {

// The cast also matches classes derived from Intent, so if one kind ever derives from another, the
// derived one must be tested first.
template <class Intent> bool is(const LegacyIntent& intent)
{
    return dynamic_cast<const Intent*>(&intent) != nullptr;
}

} // namespace

std::unique_ptr<LegacyIntentHandler> IntentHandlerModel::handleIntent(const LegacyIntent& intent,
                                                                      const LegacyIntentServices& services)
{
    if (is<StartSessionIntent>(intent))
        return std::make_unique<StartSessionIntentHandler>(services.projectsRepository);
    if (is<TotalFocusTimeIntent>(intent))
        return std::make_unique<TotalFocusTimeIntentHandler>(services);
    if (is<SelectProjectIntent>(intent))
        return std::make_unique<SelectProjectIntentHandler>(services.projectsRepository);
    if (is<LastPeriodIntent>(intent))
        return std::make_unique<LastPeriodIntentHandler>();
    if (is<AbandonSessionOrStopBreakIntent>(intent))
        return std::make_unique<AbandonSessionOrStopBreakIntentHandler>();
    if (is<FinishSessionIntent>(intent))
        return std::make_unique<FinishSessionIntentHandler>();
    if (is<ToggleSessionPauseIntent>(intent))
        return std::make_unique<ToggleSessionPauseIntentHandler>();
    if (is<BreakSessionIntent>(intent))
        return std::make_unique<BreakSessionIntentHandler>();
    // A new kind of intent without a branch above falls through to this handler without any error.
    return std::make_unique<IntentHandlerModel>();
}

} // namespace kairu
