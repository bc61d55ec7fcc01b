#pragma once

#include "app/account/RequestPayloads.h"
#include "app/account/types/RequestError.h"
#include "app/account/types/User.h"
#include "app/account/types/UserDTO.h"

#include <QByteArray>
#include <QFuture>
#include <tl/expected.hpp>

namespace kairu {

// The account's calls to the server. Every failure of the client reaches the caller unchanged.
class KairuAuthenticationRepositable
{
public:
    template <typename T> using Result = QFuture<tl::expected<T, RequestError>>;

    virtual ~KairuAuthenticationRepositable() = default;
    virtual Result<User> getUserDetail() = 0;
    // Asks the server to e-mail a one-time code; the reply body unread.
    virtual Result<QByteArray> requestLogin(const QString& email) = 0;
    virtual Result<QByteArray> requestDeleteAccount() = 0;
    // Signs in with the code from the e-mail.
    virtual Result<UserDTO> login(const QString& password) = 0;
    // A new access token for `refreshToken`; not stored here.
    virtual Result<RefreshTokenPayload> invalidateAccessToken(const QString& refreshToken) = 0;
};

} // namespace kairu
