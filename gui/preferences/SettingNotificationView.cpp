/*
 * Builds the page's three groups and keeps them in step with the permission, the login, the
 * reminders and the device list. The permission and reminder groups are made once and then only
 * shown or hidden, while the push group is created and dropped as access comes and goes. An edit
 * goes out to the app state or to the model, and the controls are read again from there when a
 * change is signalled. refresh() uses the first two groups without a null check, so both must be
 * built before it first runs.
 */
#include "gui/preferences/SettingNotificationView.h"

#include "app/account/AuthMachineService.h"
#include "app/account/TokenStore.h"
#include "app/model/Localization.h"
#include "app/notify/NotificationManager.h"
#include "app/preferences/PushNotificationService.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/DSToggle.h"
#include "gui/design/Tappable.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingPageColumn.h"
#include "gui/preferences/SettingToggle.h"
#include "platform/time/Clock.h"
#include "platform/time/WhenFinished.h"
#include "platform/ui/Layer.h"

#include <QLocale>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace kairu {

namespace {

using Command = PushNotificationMachine::Command;
using Input = PushNotificationMachine::Input;

constexpr double loadingOpacity = 0.6;

// Tests for the two statuses that block, so each other value of the enum counts as allowed.
bool notificationsAllowed(NotificationAuthorizationStatus status)
{
    return status != NotificationAuthorizationStatus::notDetermined &&
           status != NotificationAuthorizationStatus::denied;
}

} // namespace

// Cuts the seconds out of the locale's short format together with the separator before them, so
// "h:mm:ss AP" becomes "h:mm AP". A format without seconds comes back unchanged.
QString SettingNotificationView::hourAndMinuteFormat()
{
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.remove(QStringLiteral(":ss"));
    format.remove(QStringLiteral(".ss"));
    return format;
}

// The index in the list is the reminder's weekday number. Only 0 needs translating, since 1 to 6
// mean Monday to Saturday in both numberings.
QStringList SettingNotificationView::weekdayNames()
{
    const QLocale locale;
    QStringList names;
    // The reminders count from Sunday, which Qt numbers 7.
    for (int day = 0; day < DailyReminder::kWeekdayCount; ++day)
        names << locale.dayName(day == 0 ? Qt::Sunday : day, QLocale::LongFormat);
    return names;
}

SettingNotificationView::SettingNotificationView(
    Services services, const std::function<std::unique_ptr<PushNotificationService>()>& makeModel,
    QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_model(makeModel())
{
    setObjectName(QStringLiteral("SettingNotificationView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SettingPageColumn::spacing);
    // Groups keep their own height however tall the page is.
    column->setAlignment(Qt::AlignTop);
    // Both builders append to the layout created above, and their order is the order on the page.
    buildPermissionGroup();
    buildDailyReminderGroup();

    connect(&m_services.notificationManager, &NotificationManager::authorizationStatusChanged, this,
            [this] { refresh(); });
    connect(&m_services.authController, &StateMachineServiceBase::stateChanged, this, [this] { refresh(); });
    connect(&m_services.appState, &AppState::dailyRemindersChanged, this, [this] { showReminders(); });
    // The model can signal while no push group is on the page. Without the check rebuildPushRows
    // would then create one, although only showPushGroup may decide that.
    connect(m_model.get(), &PushNotificationService::viewStateChanged, this, [this] {
        if (m_pushGroup)
            rebuildPushRows();
    });
    connect(&m_services.pushTokenStore, &TokenStore::tokenChanged, this, [this] {
        if (m_pushGroup)
            rebuildPushRows();
    });
    // The signals report later changes only, so the state at opening is read here.
    refresh();
}

SettingNotificationView::~SettingNotificationView()
{
    // The page going takes the device group with it.
    disconnect(m_model.get(), nullptr, this, nullptr);
    // The connection is cut first: m_pushGroup is still set here, so a change signalled by the
    // reset would otherwise build new rows in a page that is being destroyed.
    m_model->reset();
}

void SettingNotificationView::buildPermissionGroup()
{
    m_permissionRow = new SettingAnyItem(
        m_services.animator, {.title = DisplayText(QStringLiteral("$tap_here_to_configure_kairu_permission")),
                              .itemType = SettingAnyItem::ItemType::ExternalLink});
    tappable(m_permissionRow, [this] { openPermission(); });
    m_permissionGroup = new SettingGroup(
        std::nullopt, DisplayText(QStringLiteral("$give_kairu_permission_to_access_notification")),
        {m_permissionRow}, this);
    layout()->addWidget(m_permissionGroup);
}

// Leaves the controls to showReminders, called last, which fills in the stored time and switches
// once they all exist.
void SettingNotificationView::buildDailyReminderGroup()
{
    m_remindAt = new QTimeEdit;
    m_remindAt->setTimeSpec(Qt::LocalTime);
    m_remindAt->setDisplayFormat(hourAndMinuteFormat());
    m_remindAt->setAccessibleName(localizedString(QStringLiteral("$remind_at")));
    connect(m_remindAt, &QTimeEdit::timeChanged, this, [this](const QTime& time) {
        const QList<DailyReminder>& reminders = m_services.appState.dailyReminders();
        // Only the time of day is edited. The day comes from the first reminder, or from the clock
        // when there is none, and is taken in local time because the picker works in it: 23:30 UTC
        // already belongs to the next day at UTC+2.
        const QDateTime shown = reminders.isEmpty() ? m_services.clock.now() : reminders.first().date;
        m_services.appState.setDailyRemindersDate(QDateTime(shown.toLocalTime().date(), time));
    });
    QList<QWidget*> rows{new SettingAnyItem(m_services.animator,
                                            {.title = DisplayText(QStringLiteral("$remind_at")),
                                             .subtitle = DisplayText(QStringLiteral("$remind_at_details")),
                                             .content = m_remindAt})};

    m_turnOffAll = new SettingButton(
        m_services.animator, m_services.appTheme, DisplayText(QStringLiteral("$turn_off_all_reminders")),
        SettingButton::Variant::Secondary, false, [this] { m_services.appState.turnOffAllDailyReminders(); });
    rows << m_turnOffAll;

    const QStringList names = weekdayNames();
    for (int day = 0; day < names.size(); ++day) {
        AppState& appState = m_services.appState;
        // The switch keeps no state of its own: it reads the first reminder, and shows off when
        // there are no reminders or the weekday has no entry.
        auto* toggle = new SettingToggle(
            m_services.animator, m_services.appTheme, DisplayText::verbatim(names.at(day)), std::nullopt,
            {[&appState, day] {
                 const QList<DailyReminder>& reminders = appState.dailyReminders();
                 return !reminders.isEmpty() && reminders.first().weekdays.value(day, false);
             },
             [&appState, day](const bool& enabled) { appState.toggleDailyReminderByWeekday(day, enabled); }});
        // Appended in weekday order, so the index in m_weekdays is the weekday number.
        m_weekdays << toggle;
        rows << toggle;
    }
    m_dailyReminderGroup =
        new SettingGroup(DisplayText(QStringLiteral("$daily_reminder")), std::nullopt, rows, this);
    layout()->addWidget(m_dailyReminderGroup);
    showReminders();
}

void SettingNotificationView::refresh()
{
    const bool allowed = notificationsAllowed(m_services.notificationManager.authorizationStatus());
    m_permissionGroup->setVisible(!allowed);
    m_dailyReminderGroup->setVisible(allowed);
    // The device list needs both the permission and a signed-in account; losing either one removes
    // the group.
    showPushGroup(allowed && m_services.authController.authState() == AuthState::loggedIn);
}

void SettingNotificationView::openPermission()
{
    NotificationManager& manager = m_services.notificationManager;
    // The permission is requested only while it is undecided. After an answer, the row leads to
    // the system settings instead.
    if (manager.authorizationStatus() != NotificationAuthorizationStatus::notDetermined) {
        m_services.openOSSystemPreference();
        return;
    }
    // The desktop's answer is read into the status afterwards, which the page follows.
    whenFinished(manager.requestNotificationAuthorization(), &manager,
                 [&manager] { manager.reinvalidate(); });
}

// Brings the controls to the stored reminders, or the picker to the current time when there are
// none.
void SettingNotificationView::showReminders()
{
    const QList<DailyReminder>& reminders = m_services.appState.dailyReminders();
    const QTime time =
        (reminders.isEmpty() ? m_services.clock.now() : reminders.first().date).toLocalTime().time();
    // Seconds are left out of the comparison: a stored 09:30:45 matches a picker at 09:30, which
    // is then not touched.
    if (m_remindAt->time() != QTime(time.hour(), time.minute())) {
        // Without the blocker, setTime would run the timeChanged handler and write the time just
        // read back into the app state, with its seconds dropped.
        const QSignalBlocker blocker(m_remindAt);
        m_remindAt->setTime(QTime(time.hour(), time.minute()));
    }
    for (SettingToggle* toggle : std::as_const(m_weekdays))
        toggle->toggle()->sync();
}

void SettingNotificationView::showPushGroup(bool shown)
{
    // refresh() runs on every status or login signal. Stopping here when nothing changes keeps a
    // group already on the page from being fetched again.
    if (shown == (m_pushGroup != nullptr))
        return;
    if (!shown) {
        // Deletion waits for the event loop, so the pointers to the group and its rows are cleared
        // now, before they can dangle.
        m_pushGroup->deleteLater();
        m_pushGroup->hide();
        m_pushGroup = nullptr;
        m_devices.clear();
        m_errorRow = nullptr;
        m_refresh = nullptr;
        // Comes after m_pushGroup is cleared, so a change signalled by the reset finds no group
        // and builds no rows.
        m_model->reset();
        return;
    }
    // A model reset when the group last went shows its results again.
    m_model->mapStateToViewState();
    // With no group yet this builds one even if the rows equal those last shown, because
    // m_shownRows is not cleared when a group goes. The fetch follows, so that its loading state
    // has a group to appear on.
    rebuildPushRows();
    m_model->send(Command::input(Input::FETCH_REQUEST()));
}

void SettingNotificationView::rebuildPushRows()
{
    const PushNotificationViewState& viewState = m_model->viewState();
    const QString thisDevice = m_services.pushTokenStore.token();
    // Loading is not part of the snapshot: when only that flag flips, the existing rows stay and
    // just the look set below changes.
    ShownRows shown{viewState.error.has_value(), viewState.data, thisDevice};
    if (m_pushGroup && shown == m_shownRows) {
        // A switch flipped by its click shows the stored flag again.
        for (SettingToggle* toggle : std::as_const(m_devices))
            toggle->toggle()->sync();
    } else {
        replacePushGroup(viewState, thisDevice);
        m_shownRows = std::move(shown);
    }
    // Set on every pass, because a group that has just been built starts without the loading look.
    m_pushGroup->setEnabled(!viewState.isLoading);
    ui::layer(m_pushGroup)->setOpacity(viewState.isLoading ? loadingOpacity : 1.0);
}

// Collects the new rows in locals and hands them to the members once the old group is on its way
// out. An error takes precedence: device rows are not built then, even if the view state still
// holds data.
void SettingNotificationView::replacePushGroup(const PushNotificationViewState& viewState,
                                               const QString& thisDevice)
{
    QList<QWidget*> rows;
    QList<SettingToggle*> devices;
    SettingAnyItem* errorRow = nullptr;
    SettingButton* refresh = nullptr;
    if (viewState.error) {
        errorRow = new SettingAnyItem(
            m_services.animator, {.title = DisplayText(QStringLiteral("$something_went_wrong_try_again"))});
        refresh =
            new SettingButton(m_services.animator, m_services.appTheme,
                              DisplayText(QStringLiteral("$refresh_data")), SettingButton::Variant::Primary,
                              false, [this] { m_model->send(Command::input(Input::FETCH_REQUEST())); });
        rows << errorRow << refresh;
    } else {
        // Each row keeps the flag it was built with. For a device stored as enabled, a click sends
        // false; the switch goes on reading true until the view state brings the new flag, which
        // differs from the snapshot and so leads to new rows.
        for (const UserDeviceToken& device : viewState.data) {
            // The stored flag decides the new value, not the switch's own state.
            auto* toggle = new SettingToggle(
                m_services.animator, m_services.appTheme, DisplayText::verbatim(device.deviceName),
                device.token == thisDevice ? std::optional(QStringLiteral("$this_device")) : std::nullopt,
                {[enabled = device.enabled] { return enabled; },
                 [this, device](const bool&) {
                     m_model->send(Command::input(
                         Input::UPDATE_REQUEST(UpdateTokenPayload{device.token, !device.enabled})));
                 }});
            devices << toggle;
            rows << toggle;
        }
    }

    // The old rows may hold the click that got here.
    if (m_pushGroup) {
        m_pushGroup->hide();
        m_pushGroup->deleteLater();
    }
    m_pushGroup = new SettingGroup(DisplayText(QStringLiteral("$push_notification")),
                                   DisplayText(QStringLiteral("$push_notification_subtitle")), rows, this);
    // Replaces the pointers to the old rows, which die with the old group. The error row and
    // button become null when devices are listed.
    m_devices = devices;
    m_errorRow = errorRow;
    m_refresh = refresh;
    // Appending keeps the group below the other two, which were added in the constructor.
    layout()->addWidget(m_pushGroup);
}

} // namespace kairu
