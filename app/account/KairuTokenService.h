/*
 * Implements the device token calls on a borrowed network client, which has to outlive this object
 * and its copies.
 */
#pragma once

#include "app/account/KairuTokenServicable.h"

namespace kairu {

class KairuNetworkManager;

// The token calls over the app's HTTP client; holds nothing else, so copies are free.
class KairuTokenService final : public KairuTokenServicable
{
public:
    // Takes a reference so that the stored pointer is never null.
    explicit KairuTokenService(KairuNetworkManager& kairuNetworkManager)
        : m_kairuNetworkManager(&kairuNetworkManager)
    {
    }

    Result<QByteArray> registeriOSToken(const RegisterTokenPayload& tokenPayload) override;
    Result<QByteArray> registerUpdateLiveActivitiesToken(const QString& token) override;
    Result<QByteArray> deleteUpdateLiveActivitiesToken(const QString& token) override;
    Result<QByteArray> registerStartLiveActivitiesToken(const QString& token) override;
    Result<QList<UserDeviceToken>> getUserDeviceTokens() override;
    Result<QByteArray> updateDeviceToken(const UpdateTokenPayload& payload) override;
    // Not part of the KairuTokenServicable interface, so it can be called only through this
    // concrete type.
    Result<QByteArray> deleteStartLiveActivitiesToken(const QString& token);

private:
    KairuNetworkManager* m_kairuNetworkManager;
};

} // namespace kairu
