#include "app/account/RefreshToken.h"

#include <QPromise>

namespace kairu {

RefreshToken::RefreshToken(RefreshOperation refreshTokenInternal, ResetAction resetAction)
    : m_refreshTokenInternal(std::move(refreshTokenInternal)), m_resetAction(std::move(resetAction))
{
}

QFuture<tl::expected<void, RequestError>> RefreshToken::refreshToken()
{
    auto waiter = std::make_shared<QPromise<Outcome>>();
    waiter->start();
    auto future = waiter->future();
    if (m_refreshTokenTask) {
        m_refreshTokenTask->append(std::move(waiter));
        return future;
    }
    // A QFuture takes one continuation, so the refresh in flight keeps its own list of waiters. The list is
    // dropped before any waiter resumes: a caller arriving after this refresh starts a new one.
    auto waiters = std::make_shared<QList<std::shared_ptr<QPromise<Outcome>>>>();
    waiters->append(std::move(waiter));
    m_refreshTokenTask = waiters;
    m_refreshTokenInternal().then(&m_context, [this, waiters](Refreshed refreshed) {
        if (m_refreshTokenTask == waiters)
            m_refreshTokenTask.reset();
        const Outcome outcome = refreshed ? Outcome() : Outcome(tl::unexpected(refreshed.error()));
        for (const auto& each : *waiters) {
            each->addResult(outcome);
            each->finish();
        }
    });
    return future;
}

void RefreshToken::reset()
{
    if (m_resetAction)
        m_resetAction();
}

} // namespace kairu
