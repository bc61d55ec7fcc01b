#pragma once

#include "platform/time/WhenFinished.h"

#include <QFuture>
#include <QFutureInterfaceBase>
#include <QList>
#include <QObject>
#include <QPromise>
#include <memory>
#include <type_traits>

namespace kairu {

// The replies a long-lived object waits for, each through a watcher that object owns: a reply that arrives
// once the owner is gone (during shutdown, say) reaches nothing, and the future `watch` gave is cancelled.
// One callback per pending result: a second one for a result still watched is refused with a critical
// message, where a second QFuture::then would silently replace the first. Owner's thread only.
class ReplyWatchers
{
public:
    explicit ReplyWatchers(QObject& owner) : m_owner(owner) {}
    ReplyWatchers(const ReplyWatchers&) = delete;
    ReplyWatchers& operator=(const ReplyWatchers&) = delete;

    // Runs `next` with the result of `future` on the owner's thread once it has one. The future returned
    // holds what `next` returns; it is cancelled when `future` ends without a result, when the owner goes
    // first, or when the watch is refused.
    template <typename T, typename F> auto watch(const QFuture<T>& future, F next);

    // Results waited for now.
    qsizetype pending() const { return m_pending.size(); }

private:
    static void refuse();

    QObject& m_owner;
    QList<QFutureInterfaceBase> m_pending;
};

template <typename T, typename F> auto ReplyWatchers::watch(const QFuture<T>& future, F next)
{
    using R = std::invoke_result_t<F&, const T&>;
    auto promise = std::make_shared<QPromise<R>>();
    promise->start();
    QFuture<R> answered = promise->future();
    const QFutureInterfaceBase result = QFutureInterfaceBase::get(future);
    if (m_pending.contains(result)) {
        refuse();
        answered.cancel();
        promise->finish();
        return answered;
    }
    m_pending.append(result);
    whenFinished(future, &m_owner,
                 [this, result, promise, next = std::move(next)](const QFuture<T>& finished) mutable {
                     m_pending.removeOne(result);
                     if (finished.resultCount() == 0) {
                         promise->future().cancel();
                     } else if constexpr (std::is_void_v<R>) {
                         next(finished.result());
                     } else {
                         promise->addResult(next(finished.result()));
                     }
                     promise->finish();
                 });
    return answered;
}

} // namespace kairu
