#include "app/notify/NotificationManager.h"

#include "platform/time/WhenFinished.h"

#include <QPromise>

namespace kairu {

NotificationManager::NotificationManager(std::shared_ptr<UserNotificationCenter> center, QObject* parent)
    : QObject(parent), m_center(std::move(center))
{
}

QFuture<void> NotificationManager::reinvalidate()
{
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    whenFinished(m_center->authorizationStatus(), this,
                 [this, done](const QFuture<NotificationAuthorizationStatus>& answer) {
                     if (answer.resultCount() > 0) {
                         m_authorizationStatus = answer.result();
                         Q_EMIT authorizationStatusChanged(m_authorizationStatus);
                     }
                     done->finish();
                 });
    return done->future();
}

QFuture<bool> NotificationManager::requestNotificationAuthorization()
{
    return reinvalidate().then(this, [this] {
        return m_authorizationStatus == NotificationAuthorizationStatus::authorized ||
               m_authorizationStatus == NotificationAuthorizationStatus::provisional;
    });
}

QFuture<void> NotificationManager::registerForRemoteNotification()
{
    if (m_authorizationStatus == NotificationAuthorizationStatus::authorized)
        m_center->registerForRemoteNotifications();
    return QtFuture::makeReadyFuture();
}

} // namespace kairu
