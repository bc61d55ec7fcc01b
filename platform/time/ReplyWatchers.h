#pragma once

#include "platform/time/WhenFinished.h"

#include <QFuture>
#include <QFutureInterfaceBase>
#include <QList>
#include <QObject>
#include <QPromise>
#include <type_traits>

namespace kairu {

// The replies a long-lived object waits for, each through a watcher that object owns (`whenAnswered`): a
// reply that arrives once the owner is gone (during shutdown, say) reaches nothing, and the future `watch`
// gave is cancelled. One callback per awaited result: a second one before the result has come is refused
// with a critical message, where a second QFuture::then would silently replace the first. Owner's thread
// only.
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
    qsizetype pending() const;

private:
    static void refuse();
    // A result that has come (or ended without one) is no longer awaited: it may be watched again.
    void forgetFinished();

    QObject& m_owner;
    QList<QFutureInterfaceBase> m_pending;
};

template <typename T, typename F> auto ReplyWatchers::watch(const QFuture<T>& future, F next)
{
    const QFutureInterfaceBase result = QFutureInterfaceBase::get(future);
    forgetFinished();
    if (m_pending.contains(result)) {
        refuse();
        QPromise<std::invoke_result_t<F&, const T&>> refused;
        refused.start();
        refused.future().cancel();
        refused.finish();
        return refused.future();
    }
    m_pending.append(result);
    return whenAnswered(future, &m_owner, std::move(next));
}

} // namespace kairu
