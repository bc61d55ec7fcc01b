#pragma once

#include "app/account/types/RequestError.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <tl/expected.hpp>

template <typename T> class QPromise;

namespace kairu {

// Runs at most one access-token refresh at a time: callers that arrive while one is in flight wait for the
// same one. Lives on the GUI thread, like the client that calls it.
class RefreshToken
{
public:
    using Refreshed = tl::expected<QString, RequestError>;
    // Obtains a new access token. It must have stored the token when its future finishes, so that a request
    // built afterwards carries it.
    using RefreshOperation = std::function<QFuture<Refreshed>()>;
    using ResetAction = std::function<void()>;
    using Outcome = tl::expected<void, RequestError>;

    RefreshToken(RefreshOperation refreshTokenInternal, ResetAction resetAction);

    // Waits for the refresh in flight, or starts one; its failure is passed on.
    QFuture<tl::expected<void, RequestError>> refreshToken();
    void reset();
    bool isRefreshing() const { return m_refreshTokenTask != nullptr; }

private:
    RefreshOperation m_refreshTokenInternal;
    ResetAction m_resetAction;
    // The callers waiting for the refresh in flight; none while idle.
    std::shared_ptr<QList<std::shared_ptr<QPromise<Outcome>>>> m_refreshTokenTask;
    QObject m_context;
};

} // namespace kairu
