#pragma once

#include "app/account/RefreshToken.h"
#include "platform/defaults/Repository.h"

#include <functional>
#include <memory>

namespace kairu {

class KairuAuthenticationRepositable;

// What the account service does with the outcome of a refresh.
struct RefreshTokenActions
{
    // Runs before the waiting calls are retried; it stores the new access token.
    std::function<void(const QString& accessToken)> succeeded;
    // Runs on the GUI thread after the failing call has returned.
    std::function<void()> failed;
};

// The app's refresher: sends the stored refresh token to the server through `authentication` and hands the
// new access token to `actions.succeeded`; its reset runs `actions.failed`.
std::shared_ptr<RefreshToken>
makeRefreshTokenActor(KairuAuthenticationRepositable& authentication,
                      std::shared_ptr<Repository<QString>> refreshTokenRepository,
                      RefreshTokenActions actions);

} // namespace kairu
