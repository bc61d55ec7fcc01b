#pragma once

#include "app/automation/LegacyIntentServices.h"
#include "app/automation/types/LegacyIntentHandling.h"

#include <memory>

namespace kairu {

// Answers the older intents for the app and both extensions alike: the focus time of a period and the
// category options on the spot, every command handed on to the app (`continueInApp`). Nothing here changes
// the timer or the store.
class IntentHandlerModel final : public LegacyIntentHandler
{
public:
    // A new handler for this one request. An intent of another kind gets an `IntentHandlerModel`, which
    // handles nothing.
    static std::unique_ptr<LegacyIntentHandler> handleIntent(const LegacyIntent& intent,
                                                             const LegacyIntentServices& services);
};

} // namespace kairu
