#pragma once

#include "platform/codable/Json.h"

#include <QString>
#include <optional>

namespace kairu {

// The server's explanation of a failed request, as its error body carries it. Other keys are ignored.
struct ServerErrorPayload
{
    QString message;
    std::optional<QString> detail = std::nullopt;

    static constexpr auto jsonFields()
    {
        return std::tuple{field("message", &ServerErrorPayload::message),
                          field("detail", &ServerErrorPayload::detail)};
    }
    friend bool operator==(const ServerErrorPayload&, const ServerErrorPayload&) = default;
};

} // namespace kairu
