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

// Runs `next` on `context`'s thread once `future` has finished: at once when it already has and the caller
// is on that thread. `next` takes the finished future, or nothing. A watcher rather than a continuation, so
// nothing runs once `context` is gone (Qt 6.4's continuation with a context asserts when the context dies
// first).
template <typename T, typename F> void whenFinished(QFuture<T> future, QObject* context, F&& next)
{
    const auto call = [](auto& step, const QFuture<T>& finished) {
        if constexpr (std::is_invocable_v<decltype(step), const QFuture<T>&>)
            step(finished);
        else
            step();
    };
    if (future.isFinished() && QThread::currentThread() == context->thread()) {
        call(next, future);
        return;
    }
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, call, next = std::forward<F>(next)]() mutable {
                         watcher->deleteLater();
                         call(next, watcher->future());
                     });
    watcher->setFuture(future);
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
