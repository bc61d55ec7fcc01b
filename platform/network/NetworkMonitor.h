#pragma once

#include <QObject>

namespace kairu {

// Whether the computer can reach the network. Once started it reports the current state once, on the event
// loop, and then every change.
class NetworkMonitor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // False when the system offers no way to watch the network; nothing is reported then.
    virtual bool start() = 0;

Q_SIGNALS:
    void becameReachable();
    void becameUnreachable();
};

// For where the network cannot be watched: it never starts.
class NullNetworkMonitor final : public NetworkMonitor
{
    Q_OBJECT

public:
    using NetworkMonitor::NetworkMonitor;
    bool start() override { return false; }
};

// Over QNetworkInformation's reachability; "site" and "online" both count as reachable, "unknown" too (a
// backend that cannot tell must not keep the app from trying).
class QtNetworkMonitor final : public NetworkMonitor
{
    Q_OBJECT

public:
    using NetworkMonitor::NetworkMonitor;
    bool start() override;

private:
    void report();

    bool m_started = false;
};

} // namespace kairu
