/*
 * Joins base address and endpoint path into one strictly parsed URL, or nothing without scheme or
 * host.
 */
#include "app/account/Endpoint.h"

namespace kairu {

std::optional<QUrl> Endpoint::url(const QString& baseURL) const
{
    QUrl joined(baseURL + path(), QUrl::StrictMode);
    if (!joined.isValid() || joined.scheme().isEmpty() || joined.host().isEmpty())
        return std::nullopt;
    return joined;
}

} // namespace kairu
