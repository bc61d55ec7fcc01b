#pragma once

#include <QObject>

namespace kairu {

// Tells when the computer is about to sleep and when it has woken. A source may hold the sleep back for a
// moment, so that what must happen first (ending a session) is done before the computer sleeps; the listener
// says when it is.
class SleepSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts watching; a source with nothing to watch stays silent and says why, once.
    virtual void start() = 0;
    virtual void stop() = 0;
    // What had to happen before the sleep has happened: the computer may sleep now.
    virtual void allowSleep() = 0;

Q_SIGNALS:
    void willSleep();
    void didWake();
};

} // namespace kairu
