/*
 * Keeps a stored copy of the notification centre's permission answer and finds the desktop program
 * whose settings page the user needs. The stored status is written in one place, the callback of
 * `reinvalidate()`, where a generation counter discards outdated answers;
 * `requestNotificationAuthorization()` asks the centre separately and leaves the copy alone. The
 * static half shares no state with the instance: it orders a fixed table by the running desktop
 * and takes the first installed program.
 */
#include "app/notify/NotificationManager.h"

#include "platform/time/WhenFinished.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPromise>
#include <QStandardPaths>

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(lcPermission, "kairu.notify.permission")

using Page = NotificationManager::SettingsPage;

struct SettingsProgram
{
    Page page;
    // As XDG_CURRENT_DESKTOP names the desktop.
    QString desktop;
    // The program comes first, then its arguments. A row must never leave this empty, because
    // `first()` is called on it unchecked.
    QStringList command;
};

// The pages of the desktops' settings programs, started with their arguments, never through a shell.
const QList<SettingsProgram>& settingsPrograms()
{
    // The order of rows matters: among programs of equal rank the earlier one wins, so
    // `systemsettings` is tried before `systemsettings5`.
    static const QList<SettingsProgram> programs{
        {Page::notifications, u"GNOME"_qs, {u"gnome-control-center"_qs, u"notifications"_qs}},
        {Page::notifications, u"KDE"_qs, {u"systemsettings"_qs, u"kcm_notifications"_qs}},
        {Page::notifications, u"KDE"_qs, {u"systemsettings5"_qs, u"kcm_notifications"_qs}},
        {Page::notifications, u"XFCE"_qs, {u"xfce4-notifyd-config"_qs}},
        {Page::notifications, u"X-Cinnamon"_qs, {u"cinnamon-settings"_qs, u"notifications"_qs}},
        {Page::notifications, u"MATE"_qs, {u"mate-notification-properties"_qs}},
        {Page::notifications, u"Budgie"_qs, {u"budgie-control-center"_qs, u"notifications"_qs}},
        {Page::notifications, u"LXQt"_qs, {u"lxqt-config-notificationd"_qs}},
        {Page::region, u"GNOME"_qs, {u"gnome-control-center"_qs, u"region"_qs}},
        {Page::region, u"KDE"_qs, {u"systemsettings"_qs, u"kcm_regionandlang"_qs}},
        {Page::region, u"KDE"_qs, {u"systemsettings5"_qs, u"kcm_regionandlang"_qs}},
        {Page::region, u"X-Cinnamon"_qs, {u"cinnamon-settings"_qs, u"language"_qs}},
        {Page::region, u"Budgie"_qs, {u"budgie-control-center"_qs, u"region"_qs}},
        {Page::region, u"LXQt"_qs, {u"lxqt-config-locale"_qs}},
    };
    return programs;
}

QStringList currentDesktops()
{
    // The variable may hold several names: "ubuntu:GNOME" gives "ubuntu" and "GNOME". When it is
    // unset the list is empty, and the programs are then tried in plain table order.
    return QProcessEnvironment::systemEnvironment()
        .value(u"XDG_CURRENT_DESKTOP"_qs)
        .split(u':', Qt::SkipEmptyParts);
}

bool onPath(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace

NotificationManager::NotificationManager(std::shared_ptr<UserNotificationCenter> center, QObject* parent)
    : QObject(parent), m_center(std::move(center))
{
    // A server that comes or goes changes the answer; before the first question there is none to change.
    connect(m_center.get(), &UserNotificationCenter::authorizationMayHaveChanged, this, [this] {
        if (m_generation > 0)
            reinvalidate();
    });
}

QFuture<void> NotificationManager::reinvalidate()
{
    // Shared because a QPromise can't be copied and has to live on in the callback after this
    // method has returned.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    // The callback keeps its own number to compare later: if question 1 is still open when
    // question 2 raises the counter to 2, answer 1 no longer matches and is not stored.
    const quint64 generation = ++m_generation;
    whenFinished(m_center->authorizationStatus(), this,
                 [this, done, generation](const QFuture<NotificationAuthorizationStatus>& answer) {
                     // An older question answered late says nothing about now.
                     if (answer.resultCount() > 0 && generation == m_generation) {
                         m_authorizationStatus = answer.result();
                         // Emitted for each stored answer, even when it equals the previous
                         // status.
                         Q_EMIT authorizationStatusChanged(m_authorizationStatus);
                     }
                     // Reached for an outdated answer or one without a result too, so the caller's
                     // future still ends; the status then keeps its former value.
                     done->finish();
                 });
    return done->future();
}

QFuture<bool> NotificationManager::requestNotificationAuthorization()
{
    auto granted = std::make_shared<QPromise<bool>>();
    granted->start();
    whenFinished(m_center->authorizationStatus(), this,
                 [granted](const QFuture<NotificationAuthorizationStatus>& answer) {
                     // An answer without a result, such as a cancelled one, counts as not granted.
                     // Provisional permission counts as granted.
                     granted->addResult(answer.resultCount() > 0 &&
                                        (answer.result() == NotificationAuthorizationStatus::authorized ||
                                         answer.result() == NotificationAuthorizationStatus::provisional));
                     granted->finish();
                 });
    return granted->future();
}

QFuture<void> NotificationManager::registerForRemoteNotification()
{
    // Relies on the stored status and doesn't ask the centre: until a `reinvalidate()` has been
    // answered it is `notDetermined` and nothing is registered. Provisional permission is not
    // enough here.
    if (m_authorizationStatus == NotificationAuthorizationStatus::authorized)
        m_center->registerForRemoteNotifications();
    return QtFuture::makeReadyFuture();
}

std::optional<QStringList>
NotificationManager::notificationSettingsCommand(const QStringList& currentDesktops,
                                                 const std::function<bool(const QString& program)>& installed)
{
    return settingsCommand(SettingsPage::notifications, currentDesktops, installed);
}

std::optional<QStringList>
NotificationManager::settingsCommand(SettingsPage page, const QStringList& currentDesktops,
                                     const std::function<bool(const QString& program)>& installed)
{
    // Two passes over the table build the order of preference, each keeping the table's own order.
    // For the notifications page on "XFCE", `xfce4-notifyd-config` comes first, followed by
    // GNOME's program and then KDE's two.
    QList<SettingsProgram> ordered;
    for (const SettingsProgram& program : settingsPrograms())
        if (program.page == page && currentDesktops.contains(program.desktop, Qt::CaseInsensitive))
            ordered.append(program);
    for (const SettingsProgram& program : settingsPrograms())
        if (program.page == page && !currentDesktops.contains(program.desktop, Qt::CaseInsensitive))
            ordered.append(program);
    for (const SettingsProgram& program : ordered)
        if (installed(program.command.first()))
            return program.command;
    return std::nullopt;
}

std::optional<QStringList> NotificationManager::installedSettingsCommand(SettingsPage page)
{
    return settingsCommand(page, currentDesktops(), onPath);
}

void NotificationManager::openOSSystemPreference()
{
    const auto command = installedSettingsCommand(SettingsPage::notifications);
    // `mid(1)` is an empty list for a command without arguments. A program that was found but
    // can't be started ends in the warning below; no second candidate is tried.
    if (command && QProcess::startDetached(command->first(), command->mid(1)))
        return;
    static bool told = false;
    if (!std::exchange(told, true))
        qCWarning(lcPermission) << "No notification settings program of a known desktop could be started.";
}

} // namespace kairu
