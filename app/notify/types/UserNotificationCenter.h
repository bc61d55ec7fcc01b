#pragma once

#include <QFlags>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace kairu {

enum class NotificationAuthorizationStatus { notDetermined, denied, authorized, provisional };

// How a notification that arrives while the app is in front is shown.
enum class NotificationPresentationOption { badge = 1, sound = 2, alert = 4, list = 8, banner = 16 };
Q_DECLARE_FLAGS(NotificationPresentationOptions, NotificationPresentationOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(NotificationPresentationOptions)

// The user's answer to a delivered notification: its category, the button chosen (or the notification itself)
// and what the notification carried.
struct NotificationResponse
{
    QString categoryIdentifier;
    QString actionIdentifier;
    QVariantMap userInfo;
};

// Hears the notification centre: the user's answers, and notifications that arrive while the app is in front.
class UserNotificationCenterDelegate
{
public:
    virtual ~UserNotificationCenterDelegate() = default;
    virtual NotificationPresentationOptions willPresent() = 0;
    // Finishes when the answer has been carried out.
    virtual QFuture<void> didReceive(const NotificationResponse& response) = 0;
};

// The desktop's notification centre as the permission state and the app delegate see it.
class UserNotificationCenter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // Whether the app may show notifications, as the desktop answers.
    virtual QFuture<NotificationAuthorizationStatus> authorizationStatus() = 0;
    // Asks to be reachable by pushed notifications; the device token arrives later, if ever.
    virtual void registerForRemoteNotifications() = 0;
    // Who hears the centre from now on; it outlives the centre's use of it.
    virtual void setDelegate(UserNotificationCenterDelegate* delegate) = 0;

Q_SIGNALS:
    // The answer of `authorizationStatus()` may differ from the last one.
    void authorizationMayHaveChanged();
};

// A desktop that never answers: the status stays undetermined, nothing registers and nothing is delivered.
class NullUserNotificationCenter final : public UserNotificationCenter
{
public:
    QFuture<NotificationAuthorizationStatus> authorizationStatus() override
    {
        return QtFuture::makeReadyFuture(NotificationAuthorizationStatus::notDetermined);
    }
    void registerForRemoteNotifications() override {}
    void setDelegate(UserNotificationCenterDelegate*) override {}
};

} // namespace kairu
