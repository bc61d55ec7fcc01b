#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThread>
#include <memory>
#include <type_traits>
#include <utility>

namespace kairu {

namespace detail {

template <typename T, typename F> void callWithFinished(F& step, const QFuture<T>& finished)
{
    if constexpr (std::is_invocable_v<F&, const QFuture<T>&>)
        step(finished);
    else
        step();
}

} // namespace detail

// Runs `next` on `context`'s thread from its event loop once `future` has finished, even when it already has:
// for a caller that must not hear the answer before it returns (an object still being built, say). A
// watcher rather than a continuation, so nothing runs once `context` is gone (Qt 6.4's continuation with a
// context asserts when the context dies first).
template <typename T, typename F> void whenFinishedLater(QFuture<T> future, QObject* context, F&& next)
{
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, next = std::forward<F>(next)]() mutable {
                         watcher->deleteLater();
                         detail::callWithFinished<T>(next, watcher->future());
                     });
    watcher->setFuture(future);
}

// Runs `next` on `context`'s thread once `future` has finished: at once when it already has and the caller
// is on that thread, otherwise as `whenFinishedLater`. `next` takes the finished future, or nothing.
template <typename T, typename F> void whenFinished(QFuture<T> future, QObject* context, F&& next)
{
    if (future.isFinished() && QThread::currentThread() == context->thread()) {
        detail::callWithFinished<T>(next, future);
        return;
    }
    whenFinishedLater(std::move(future), context, std::forward<F>(next));
}

// `whenFinished` for a reply: runs `next` with the result of `future` once it has one. The future returned
// holds what `next` returns; it is cancelled when `future` ends without a result or `context` goes first
// (the promise goes with the watcher).
template <typename T, typename F> auto whenAnswered(QFuture<T> future, QObject* context, F next)
{
    using R = std::invoke_result_t<F&, const T&>;
    auto promise = std::make_shared<QPromise<R>>();
    promise->start();
    QFuture<R> answered = promise->future();
    whenFinished(std::move(future), context,
                 [promise, next = std::move(next)](const QFuture<T>& finished) mutable {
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
