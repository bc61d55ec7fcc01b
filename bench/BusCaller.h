#pragma once

#include "TimingApplication.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <memory>
#include <vector>

namespace kairu::bench {

// Makes `timedCalls` + 1 blocking calls of `message` on `client` from a thread of its own, as another
// process's caller would, while this (GUI) thread runs its event loop. The first call (a new connection's
// first exchange) is neither timed nor counted as a stall; the others' round trips are added. Gives the first
// failure's error name and text, or nothing.
inline QString callFromAnotherThread(QDBusConnection& client, const QDBusMessage& message, int timedCalls,
                                     std::vector<qint64>& roundTrips, int timeoutMs = 10'000)
{
    QString failure;
    std::unique_ptr<QThread> caller(QThread::create([&] {
        QElapsedTimer timer;
        for (int i = 0; i <= timedCalls && failure.isEmpty(); ++i) {
            if (i == 1)
                QMetaObject::invokeMethod(timing(), [] {
                    timing()->longestNs = 0;
                    timing()->longestCpuNs = 0;
                });
            timer.start();
            const QDBusMessage reply = client.call(message, QDBus::Block, timeoutMs);
            const qint64 elapsed = timer.nsecsElapsed();
            if (reply.type() != QDBusMessage::ReplyMessage)
                failure = reply.errorName() + u' ' + reply.errorMessage();
            else if (i > 0)
                roundTrips.push_back(elapsed);
        }
    }));
    QEventLoop loop;
    QObject::connect(caller.get(), &QThread::finished, &loop, &QEventLoop::quit);
    caller->start();
    loop.exec();
    caller->wait();
    return failure;
}

} // namespace kairu::bench
