#pragma once

#include <QString>
#include <optional>

namespace kairu {

// The server's explanation of a failed request, as its error body carries it.
struct ServerErrorPayload
{
    QString message;
    std::optional<QString> detail = std::nullopt;

    friend bool operator==(const ServerErrorPayload&, const ServerErrorPayload&) = default;
};

} // namespace kairu
