/*
 * Asks the file manager on the session bus to show a folder, and opens the folder's URL instead
 * when the bus is not connected or the call ends in an error.
 */
#include "gui/automation/RevealFolder.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QUrl>

namespace kairu {

void revealFolder(const QString& folder)
{
    const QUrl url = QUrl::fromLocalFile(folder);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowFolders"));
    call << QStringList{url.toString()} << QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(url);
        return;
    }
    // The watcher has no parent, so it deletes itself once the reply or the error has arrived.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [url](QDBusPendingCallWatcher* w) {
        if (QDBusPendingReply<>(*w).isError())
            QDesktopServices::openUrl(url);
        w->deleteLater();
    });
}

} // namespace kairu
