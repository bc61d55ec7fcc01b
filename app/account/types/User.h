#pragma once

#include "platform/codable/Json.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kairu {

// The signed-in user. Stored and sent with the shared coder, so its keys read id, email and created_at.
struct User
{
    QString id;
    QString email;
    std::optional<QDateTime> createdAt = std::nullopt;

    // Nobody signed in: empty id and address, no creation date.
    static const User& emptyUser();

    static constexpr auto jsonFields()
    {
        return std::tuple{field("id", &User::id), field("email", &User::email),
                          field("createdAt", &User::createdAt)};
    }
    friend bool operator==(const User&, const User&) = default;
};

} // namespace kairu
