/*
 * Implements the account's server calls on top of a network client that is borrowed, not owned.
 */
#pragma once

#include "app/account/KairuAuthenticationRepositable.h"

namespace kairu {

class KairuNetworkManager;

// The account's calls over the app's HTTP client; holds nothing else.
class KairuAuthenticationAPIRepository final : public KairuAuthenticationRepositable
{
public:
    // The client must outlive this object, since only a reference to it is kept.
    explicit KairuAuthenticationAPIRepository(KairuNetworkManager& kairuNetworkManager)
        : m_kairuNetworkManager(kairuNetworkManager)
    {
    }

    Result<User> getUserDetail() override;
    Result<QByteArray> requestLogin(const QString& email) override;
    Result<QByteArray> requestDeleteAccount() override;
    Result<UserDTO> login(const QString& password) override;
    Result<RefreshTokenPayload> invalidateAccessToken(const QString& refreshToken) override;

private:
    // Being a reference, it can't be rebound, so the class has no copy assignment.
    KairuNetworkManager& m_kairuNetworkManager;
};

} // namespace kairu
