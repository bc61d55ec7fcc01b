#include "app/account/KairuNetworkManager.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNetwork, "kairu.network")

namespace kairu {

QFuture<tl::expected<QByteArray, RequestError>>
KairuNetworkManager::request(const KairuEndpoint& endpoint) const
{
    using Result = tl::expected<QByteArray, RequestError>;
    if (!hasServer())
        return QtFuture::makeReadyFuture(Result(tl::unexpected(RequestError::networkRequestAvoided)));
    if (!endpoint.alwaysSent && !isLoggedIn())
        return QtFuture::makeReadyFuture(Result(tl::unexpected(RequestError::unknown)));
    // Never reported as a success: the call did not reach the server.
    qCWarning(lcNetwork).noquote() << "No HTTP transport in this build; not sent:" << endpoint.path;
    return QtFuture::makeReadyFuture(Result(tl::unexpected(RequestError::unknown)));
}

} // namespace kairu
