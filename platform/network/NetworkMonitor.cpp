/*
 * Turns Qt's network reachability into two signals, through one method that reads the current
 * value whenever it runs. A start loads a backend if there is none, connects to its changes and
 * queues a first report.
 */
#include "platform/network/NetworkMonitor.h"

#include <QNetworkInformation>

namespace kairu {

bool QtNetworkMonitor::start()
{
    if (m_started)
        return true;
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return false;
    QNetworkInformation* information = QNetworkInformation::instance();
    if (!information || !information->supports(QNetworkInformation::Feature::Reachability))
        return false;
    // Set only once the backend is usable, so a start that failed can be tried again.
    m_started = true;
    connect(information, &QNetworkInformation::reachabilityChanged, this, &QtNetworkMonitor::report);
    QMetaObject::invokeMethod(this, &QtNetworkMonitor::report, Qt::QueuedConnection);
    return true;
}

void QtNetworkMonitor::report()
{
    const auto reachability = QNetworkInformation::instance()->reachability();
    if (reachability == QNetworkInformation::Reachability::Disconnected ||
        reachability == QNetworkInformation::Reachability::Local)
        Q_EMIT becameUnreachable();
    else
        Q_EMIT becameReachable();
}

} // namespace kairu
