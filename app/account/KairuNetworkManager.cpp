/*
 * Decides whether a call may leave the client: refusal() checks for a server first, then the
 * sign-in gate, and an empty result lets the call go.
 */
#include "app/account/KairuNetworkManager.h"

namespace kairu {

KairuNetworkManager::KairuNetworkManager(Scheduler& scheduler, QObject* parent)
    : NetworkManager(QString(), scheduler, parent), m_hasServer(false)
{
}

KairuNetworkManager::KairuNetworkManager(const QUrl& baseURL, Scheduler& scheduler, QObject* parent)
    : NetworkManager(baseURL.toString(), scheduler, parent), m_hasServer(true)
{
}

bool KairuNetworkManager::executeNetworkRequest(const Endpoint& endpoint) const
{
    // An endpoint without the gate interface casts to null and passes regardless of sign-in.
    const auto* gated = dynamic_cast<const AvoidExecuteNetworkRequestAvoidable*>(&endpoint);
    return !gated || gated->executeNetworkRequest() || isLoggedIn();
}

std::optional<RequestError> KairuNetworkManager::refusal(const Endpoint& endpoint) const
{
    if (!m_hasServer)
        return RequestError::networkRequestAvoided;
    if (!executeNetworkRequest(endpoint))
        return RequestError::unknown;
    return std::nullopt;
}

} // namespace kairu
