#pragma once

#include "platform/codable/Json.h"

#include <QMetaType>
#include <QString>

namespace kairu {

// One newsletter the server offers the user: {"variant", "token", "subscribed"}, all three required. The
// variant names it; the token is the user's own and goes into the switch's path.
struct Newsletter
{
    QString variant;
    QString token;
    bool subscribed = false;

    const QString& id() const { return variant; }

    static constexpr auto jsonFields()
    {
        return std::tuple{field("variant", &Newsletter::variant), field("token", &Newsletter::token),
                          field("subscribed", &Newsletter::subscribed)};
    }
    friend bool operator==(const Newsletter&, const Newsletter&) = default;
};

// One switch: the newsletter's token and the state the user asks for.
struct UpdateSubscriptionArgument
{
    QString token;
    bool subscribed = false;

    friend bool operator==(const UpdateSubscriptionArgument&, const UpdateSubscriptionArgument&) = default;
};

} // namespace kairu

Q_DECLARE_METATYPE(kairu::Newsletter)
