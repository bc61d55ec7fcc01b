#pragma once

#include "app/automation/LegacyIntentServices.h"
#include "app/automation/types/LegacyIntentHandling.h"

#include <memory>

namespace kairu {

// The principal class of both extensions: the system asks it for the handler of each older intent and gets
// the app's shared dispatch unchanged, so the extensions answer exactly as the app would. Keeps nothing
// between calls beyond what the extension reads.
class IntentHandler
{
public:
    explicit IntentHandler(LegacyIntentServices services);

    // A new object for every call; an intent the dispatch does not list (the widgets' own configuration
    // intent included) gets the one that handles nothing.
    std::unique_ptr<LegacyIntentHandler> handler(const LegacyIntent& intent) const;

private:
    LegacyIntentServices m_services;
};

} // namespace kairu
