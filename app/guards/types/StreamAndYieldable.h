#pragma once

#include <QFuture>
#include <functional>

class QObject;

namespace kairu {

// A stream of bare signals with the handle that feeds it. Signals wait, in order, until someone listens;
// each one goes to exactly one listener. GUI thread only.
class StreamAndYieldable
{
public:
    virtual ~StreamAndYieldable() = default;

    // Adds one signal.
    virtual void yield() = 0;
    // Delivers every waiting signal and each later one to `onSignal`, one call per signal, each on a later
    // turn of the event loop. Listening ends when the returned future is cancelled or `context` goes; the
    // future never finishes otherwise. A new listener takes over from the one before (whose future ends).
    virtual QFuture<void> listen(QObject* context, std::function<void()> onSignal) = 0;
};

} // namespace kairu
