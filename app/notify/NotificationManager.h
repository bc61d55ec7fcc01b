#pragma once

#include "app/notify/types/NotificationProvider.h"
#include "app/notify/types/UserNotificationCenter.h"

#include <QFuture>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace kairu {

// Whether notifications can be shown, read again from the notification centre when asked and, once asked,
// whenever the centre says the answer may have changed; the registration for pushed notifications once they
// can. GUI thread.
class NotificationManager : public QObject, public NotificationProvider
{
    Q_OBJECT
    Q_PROPERTY(kairu::NotificationAuthorizationStatus authorizationStatus READ authorizationStatus NOTIFY
                   authorizationStatusChanged)

public:
    // The pages of the desktop's settings programs that the app sends the user to.
    enum class SettingsPage { notifications, region };

    explicit NotificationManager(std::shared_ptr<UserNotificationCenter> center, QObject* parent = nullptr);

    NotificationAuthorizationStatus authorizationStatus() const { return m_authorizationStatus; }
    // Re-reads the centre's answer into `authorizationStatus`; ends when it is stored.
    QFuture<void> reinvalidate() override;
    // The desktop shows notifications without asking first: the answer is what it reports now, true when
    // they are authorised. `authorizationStatus` stays as it is; `reinvalidate()` reads it again.
    QFuture<bool> requestNotificationAuthorization() override;
    // Registers for pushed notifications when they are authorised; otherwise nothing.
    QFuture<void> registerForRemoteNotification() override;

    // Starts the desktop's notification settings: the first program of the known ones that is installed,
    // those of the running desktop first. Without one it says so in the log, once.
    static void openOSSystemPreference();
    // The program and its arguments that `openOSSystemPreference()` starts on the desktops named in
    // `currentDesktops` (as XDG_CURRENT_DESKTOP names them) when `installed` tells which programs exist.
    static std::optional<QStringList>
    notificationSettingsCommand(const QStringList& currentDesktops,
                                const std::function<bool(const QString& program)>& installed);
    // The same for any page of the table: the running desktop's programs first, then any installed one.
    static std::optional<QStringList>
    settingsCommand(SettingsPage page, const QStringList& currentDesktops,
                    const std::function<bool(const QString& program)>& installed);
    // `page`'s program on this desktop, looked for on the PATH; none when no known one is installed.
    static std::optional<QStringList> installedSettingsCommand(SettingsPage page);

Q_SIGNALS:
    void authorizationStatusChanged(kairu::NotificationAuthorizationStatus status);

private:
    std::shared_ptr<UserNotificationCenter> m_center;
    NotificationAuthorizationStatus m_authorizationStatus = NotificationAuthorizationStatus::notDetermined;
    // Bumped by each `reinvalidate()`: only the newest answer is stored.
    quint64 m_generation = 0;
};

} // namespace kairu
