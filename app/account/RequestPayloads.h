#pragma once

#include "platform/codable/Json.h"

#include <QString>

namespace kairu {

// Bodies and replies of the server calls that have a record of their own.

// A push token to register with the server; sent as {"token", "device_name"}.
struct RegisterTokenPayload
{
    QString token;
    QString deviceName;

    static constexpr auto jsonFields()
    {
        return std::tuple{field("token", &RegisterTokenPayload::token),
                          field("deviceName", &RegisterTokenPayload::deviceName)};
    }
    friend bool operator==(const RegisterTokenPayload&, const RegisterTokenPayload&) = default;
};

// A push token switched on or off; the token goes into the path, only the flag into the body.
struct UpdateTokenPayload
{
    QString token;
    bool enabled = false;
    friend bool operator==(const UpdateTokenPayload&, const UpdateTokenPayload&) = default;
};

// One device's push token as the server lists it: {"device_name", "token", "enabled"}, all three required.
struct UserDeviceToken
{
    QString deviceName;
    QString token;
    bool enabled = false;

    static constexpr auto jsonFields()
    {
        return std::tuple{field("deviceName", &UserDeviceToken::deviceName),
                          field("token", &UserDeviceToken::token),
                          field("enabled", &UserDeviceToken::enabled)};
    }
    friend bool operator==(const UserDeviceToken&, const UserDeviceToken&) = default;
};

// A Slack team muted during sessions or not; sent as {"is_enabled"}.
struct UpdateSlackPayload
{
    bool isEnabled = false;

    static constexpr auto jsonFields()
    {
        return std::tuple{field("isEnabled", &UpdateSlackPayload::isEnabled)};
    }
    friend bool operator==(const UpdateSlackPayload&, const UpdateSlackPayload&) = default;
};

// The server's answer to a token refresh: {"access_token"}.
struct RefreshTokenPayload
{
    QString accessToken;

    static constexpr auto jsonFields()
    {
        return std::tuple{field("accessToken", &RefreshTokenPayload::accessToken)};
    }
    friend bool operator==(const RefreshTokenPayload&, const RefreshTokenPayload&) = default;
};

} // namespace kairu
