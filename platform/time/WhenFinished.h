#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QThread>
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

} // namespace kairu
