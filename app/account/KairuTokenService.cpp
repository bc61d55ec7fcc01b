/*
 * Sends the device and live-activity token calls through the shared network client. Each method
 * builds the matching KairuEndpoint and returns the client's future without waiting, so results
 * and errors come only through that future. These endpoints are all gated, so while nobody is
 * signed in the client refuses them.
 */
#include "app/account/KairuTokenService.h"

#include "app/account/KairuNetworkManager.h"

namespace kairu {

auto KairuTokenService::registeriOSToken(const RegisterTokenPayload& tokenPayload) -> Result<QByteArray>
{
    return m_kairuNetworkManager->request(KairuEndpoint::registerDeviceToken(tokenPayload));
}

auto KairuTokenService::registerUpdateLiveActivitiesToken(const QString& token) -> Result<QByteArray>
{
    return m_kairuNetworkManager->request(KairuEndpoint::registerUpdateLiveActivitiesToken(token));
}

auto KairuTokenService::deleteUpdateLiveActivitiesToken(const QString& token) -> Result<QByteArray>
{
    return m_kairuNetworkManager->request(KairuEndpoint::deleteUpdateLiveActivitiesToken(token));
}

auto KairuTokenService::registerStartLiveActivitiesToken(const QString& token) -> Result<QByteArray>
{
    return m_kairuNetworkManager->request(KairuEndpoint::registerStartLiveActivitiesToken(token));
}

auto KairuTokenService::getUserDeviceTokens() -> Result<QList<UserDeviceToken>>
{
    // The one reply here that is decoded; the others come back as bytes.
    return m_kairuNetworkManager->request<QList<UserDeviceToken>>(KairuEndpoint::getDeviceToken());
}

auto KairuTokenService::updateDeviceToken(const UpdateTokenPayload& payload) -> Result<QByteArray>
{
    // The endpoint copies what it needs from the payload, so the caller's object need not outlive
    // this call.
    return m_kairuNetworkManager->request(KairuEndpoint::updateDeviceToken(payload));
}

auto KairuTokenService::deleteStartLiveActivitiesToken(const QString& token) -> Result<QByteArray>
{
    return m_kairuNetworkManager->request(KairuEndpoint::deleteStartLiveActivitiesToken(token));
}

} // namespace kairu
