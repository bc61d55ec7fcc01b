#pragma once

#include "app/account/types/User.h"

namespace kairu {

// What code that needs only the signed-in user and the current token takes, signed in or expired.
class HasUserAndAccessToken
{
public:
    virtual ~HasUserAndAccessToken() = default;
    virtual const User& user() const = 0;
    virtual void setUser(const User& user) = 0;
    virtual const QString& accessToken() const = 0;
    virtual void setAccessToken(const QString& token) = 0;
};

struct LoggedInExpiredState;

// A signed-in user with both tokens; stored in parts, never whole.
struct LoggedInState
{
    User user;
    QString accessToken;
    QString refreshToken;

    // The same user and access token; the refresh token is dropped.
    LoggedInExpiredState toExpiredState() const;

    static constexpr auto jsonFields()
    {
        return std::tuple{field("user", &LoggedInState::user),
                          field("accessToken", &LoggedInState::accessToken),
                          field("refreshToken", &LoggedInState::refreshToken)};
    }
    friend bool operator==(const LoggedInState&, const LoggedInState&) = default;
};

// A user whose session expired: the last access token, no refresh token.
struct LoggedInExpiredState
{
    User user;
    QString accessToken;

    static constexpr auto jsonFields()
    {
        return std::tuple{field("user", &LoggedInExpiredState::user),
                          field("accessToken", &LoggedInExpiredState::accessToken)};
    }
    friend bool operator==(const LoggedInExpiredState&, const LoggedInExpiredState&) = default;
};

inline LoggedInExpiredState LoggedInState::toExpiredState() const
{
    return LoggedInExpiredState{user, accessToken};
}

// `HasUserAndAccessToken` over either record, without copying it.
template <typename State> class UserAndAccessToken final : public HasUserAndAccessToken
{
public:
    explicit UserAndAccessToken(State& state) : m_state(state) {}
    const User& user() const override { return m_state.user; }
    void setUser(const User& user) override { m_state.user = user; }
    const QString& accessToken() const override { return m_state.accessToken; }
    void setAccessToken(const QString& token) override { m_state.accessToken = token; }

private:
    State& m_state;
};

} // namespace kairu
