#pragma once

#include "app/account/types/LoggedInState.h"
#include "app/account/types/User.h"

namespace kairu {

// The server's answer to a login: the user's fields and both tokens.
struct UserDTO
{
    QString id;
    QString email;
    QString accessToken;
    QString refreshToken;
    std::optional<QDateTime> createdAt = std::nullopt;

    User toUser() const { return User{id, email, createdAt}; }
    // The user with both tokens exactly as received, empty ones included.
    LoggedInState toLoggedInState() const { return LoggedInState{toUser(), accessToken, refreshToken}; }

    static constexpr auto jsonFields()
    {
        return std::tuple{field("id", &UserDTO::id), field("email", &UserDTO::email),
                          field("accessToken", &UserDTO::accessToken),
                          field("refreshToken", &UserDTO::refreshToken),
                          field("createdAt", &UserDTO::createdAt)};
    }
    friend bool operator==(const UserDTO&, const UserDTO&) = default;
};

} // namespace kairu
