/*
 * Passes an intent, with the services held since construction, to the shared dispatch and returns
 * the handler it makes.
 */
#include "intents/handler/IntentHandler.h"

#include "app/automation/IntentHandlerModel.h"

namespace kairu {

IntentHandler::IntentHandler(LegacyIntentServices services) : m_services(std::move(services)) {}

std::unique_ptr<LegacyIntentHandler> IntentHandler::handler(const LegacyIntent& intent) const
{
    return IntentHandlerModel::handleIntent(intent, m_services);
}

} // namespace kairu
