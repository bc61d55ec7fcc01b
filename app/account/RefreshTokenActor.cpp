/*
 * Builds the refresher from two closures. The first sends the stored refresh token and reports the
 * new access token before its future finishes, so a waiting call resumes with that token in place;
 * the second posts the failure action to the application's event loop.
 */
#include "app/account/RefreshTokenActor.h"

#include "app/account/KairuAuthenticationRepositable.h"

#include <QCoreApplication>
#include <QTimer>

namespace kairu {

std::shared_ptr<RefreshToken>
makeRefreshTokenActor(KairuAuthenticationRepositable& authentication,
                      std::shared_ptr<Repository<QString>> refreshTokenRepository,
                      RefreshTokenActions actions)
{
    auto succeeded = std::move(actions.succeeded);
    auto failed = std::move(actions.failed);
    // The repository is read at each refresh, so a refresh token replaced in between is the one
    // sent. `authentication` is held by reference and must outlive the returned refresher.
    auto refresh = [&authentication, refreshTokenRepository, succeeded]() {
        return authentication.invalidateAccessToken(refreshTokenRepository->get())
            .then([succeeded](
                      tl::expected<RefreshTokenPayload, RequestError> reply) -> RefreshToken::Refreshed {
                if (!reply)
                    return tl::unexpected(reply.error());
                if (succeeded)
                    succeeded(reply->accessToken);
                return reply->accessToken;
            });
    };
    auto reset = [failed] {
        // Queued, as the caller is still inside the failing request.
        if (failed)
            QMetaObject::invokeMethod(QCoreApplication::instance(), failed, Qt::QueuedConnection);
    };
    return std::make_shared<RefreshToken>(std::move(refresh), std::move(reset));
}

} // namespace kairu
