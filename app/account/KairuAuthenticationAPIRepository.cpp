/*
 * Turns each account operation into a KairuEndpoint and hands it to the shared network client,
 * whose future goes back to the caller as it is.
 */
#include "app/account/KairuAuthenticationAPIRepository.h"

#include "app/account/KairuNetworkManager.h"

namespace kairu {

auto KairuAuthenticationAPIRepository::getUserDetail() -> Result<User>
{
    // The template argument picks the type the reply is decoded into.
    return m_kairuNetworkManager.request<User>(KairuEndpoint::userDetails());
}

auto KairuAuthenticationAPIRepository::requestLogin(const QString& email) -> Result<QByteArray>
{
    // Without a template argument the result is the reply's bytes, so nothing about their shape is
    // checked here.
    return m_kairuNetworkManager.request(KairuEndpoint::requestLogin(email));
}

auto KairuAuthenticationAPIRepository::requestDeleteAccount() -> Result<QByteArray>
{
    return m_kairuNetworkManager.request(KairuEndpoint::deleteAccount());
}

auto KairuAuthenticationAPIRepository::login(const QString& password) -> Result<UserDTO>
{
    return m_kairuNetworkManager.request<UserDTO>(KairuEndpoint::login(password));
}

auto KairuAuthenticationAPIRepository::invalidateAccessToken(const QString& refreshToken)
    -> Result<RefreshTokenPayload>
{
    return m_kairuNetworkManager.request<RefreshTokenPayload>(
        KairuEndpoint::invalidateAccessToken(refreshToken));
}

} // namespace kairu
