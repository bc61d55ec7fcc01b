#pragma once

#include "app/preferences/PushNotificationService.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <tuple>

class QTimeEdit;

namespace kairu {

class AppState;
class AppTheme;
class AuthMachineService;
class Clock;
class NotificationManager;
class SettingAnyItem;
class SettingButton;
class SettingGroup;
class SettingToggle;
class TokenStore;

namespace ui {
class Animator;
}

// The Notification page: the way to the desktop's permission while notifications are not allowed; once they
// are, the daily reminder (time and weekdays, stored and rescheduled by the app state) and, while the user is
// signed in, which of the account's devices the server notifies. The device list is fetched each time its
// group comes on the page and its calls are cancelled when the group goes.
class SettingNotificationView final : public QWidget
{
    Q_OBJECT

public:
    // Everything here outlives the page.
    struct Services
    {
        ui::Animator& animator;
        const AppTheme& appTheme;
        AppState& appState;
        AuthMachineService& authController;
        NotificationManager& notificationManager;
        // This computer's push token, which marks its row.
        const TokenStore& pushTokenStore;
        const Clock& clock;
        // Opens the desktop's notification settings.
        std::function<void()> openOSSystemPreference;
    };

    // The page makes its device list with `makeModel`, once.
    SettingNotificationView(Services services,
                            const std::function<std::unique_ptr<PushNotificationService>()>& makeModel,
                            QWidget* parent = nullptr);
    ~SettingNotificationView() override;

    PushNotificationService& model() const { return *m_model; }
    // Shown only while notifications are not allowed.
    SettingGroup* permissionGroup() const { return m_permissionGroup; }
    SettingAnyItem* permissionRow() const { return m_permissionRow; }
    SettingGroup* dailyReminderGroup() const { return m_dailyReminderGroup; }
    QTimeEdit* remindAt() const { return m_remindAt; }
    SettingButton* turnOffAllReminders() const { return m_turnOffAll; }
    // Sunday first.
    const QList<SettingToggle*>& weekdayToggles() const { return m_weekdays; }
    // None while the group is not on the page.
    SettingGroup* pushGroup() const { return m_pushGroup; }
    // The device switches in list order; none while the error row shows.
    const QList<SettingToggle*>& deviceToggles() const { return m_devices; }
    SettingAnyItem* errorRow() const { return m_errorRow; }
    SettingButton* refreshButton() const { return m_refresh; }

    // The full weekday names of the user's language, Sunday first, as the reminders count them.
    static QStringList weekdayNames();
    // Hours and minutes in the user's own form, for a time picker.
    static QString hourAndMinuteFormat();

private:
    void buildPermissionGroup();
    void buildDailyReminderGroup();
    // Shows the sections that the permission and the account allow now.
    void refresh();
    void openPermission();
    void showReminders();
    void showPushGroup(bool shown);
    // Follows the device list: new rows when what they show changed, the group's loading look always.
    void rebuildPushRows();
    void replacePushGroup(const PushNotificationViewState& viewState, const QString& thisDevice);

    // What the device rows were built from: whether the error shows, the devices, this computer's token.
    using ShownRows = std::tuple<bool, QList<UserDeviceToken>, QString>;

    Services m_services;
    std::unique_ptr<PushNotificationService> m_model;
    SettingGroup* m_permissionGroup = nullptr;
    SettingAnyItem* m_permissionRow = nullptr;
    SettingGroup* m_dailyReminderGroup = nullptr;
    QTimeEdit* m_remindAt = nullptr;
    SettingButton* m_turnOffAll = nullptr;
    QList<SettingToggle*> m_weekdays;
    SettingGroup* m_pushGroup = nullptr;
    QList<SettingToggle*> m_devices;
    SettingAnyItem* m_errorRow = nullptr;
    SettingButton* m_refresh = nullptr;
    ShownRows m_shownRows;
};

} // namespace kairu
