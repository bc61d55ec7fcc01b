/*
 * Reaches the app in two ways: a link starts its program with the link as argument, and an intent
 * becomes an asynchronous D-Bus call whose reply settles a future. Both report failure as false
 * and log it, so callers get no reason.
 */
#include "platform/widgetkit/DesktopAppChannel.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QProcess>
#include <QPromise>
#include <QVariantMap>
#include <memory>

namespace kairu {

namespace {
Q_LOGGING_CATEGORY(lcAppChannel, "kairu.widgetkit")
}

DesktopAppChannel::DesktopAppChannel(AppChannelTarget target, QDBusConnection bus)
    : m_target(std::move(target)), m_bus(std::move(bus))
{
}

// True means that the program was started, not that the app accepted the link.
bool DesktopAppChannel::openURL(const QUrl& url)
{
    if (!url.isValid() || url.scheme().compare(m_target.urlScheme, Qt::CaseInsensitive) != 0) {
        qCWarning(lcAppChannel).noquote() << "Refused to open a link of another scheme:" << url.scheme();
        return false;
    }
    // An argument list, never a shell line: the link reaches the program as one argument whatever it holds.
    if (!QProcess::startDetached(m_target.program, {url.toString(QUrl::FullyEncoded)})) {
        qCWarning(lcAppChannel).noquote() << "Cannot start" << m_target.program << "to open a link";
        return false;
    }
    return true;
}

QFuture<bool> DesktopAppChannel::performIntent(const QString& typeName)
{
    // Shared because the reply handler needs the promise after this function has returned, and
    // `QPromise` cannot be copied.
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> future = promise->future();
    promise->start();
    if (!m_bus.isConnected()) {
        qCWarning(lcAppChannel).noquote() << "No session bus: cannot ask the app to perform" << typeName;
        // The caller gets an already finished future, so it handles this case like any failed
        // call.
        promise->addResult(false);
        promise->finish();
        return future;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(m_target.service, m_target.path, m_target.interface,
                                                       QStringLiteral("PerformIntent"));
    call << typeName << QVariantMap();
    call.setAutoStartService(true);
    // Without an answer within 10,000 ms the call ends in an error, and the future in false. The
    // watcher reports through the event loop, so the calling thread must run one.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, int(replyTimeout.count())));
    // The handler captures no `this`, so a reply may arrive after the channel is gone. The watcher
    // has no parent and deletes itself at the end.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [promise, typeName](QDBusPendingCallWatcher* done) {
                         // A reply that does not carry a string also counts as an error.
                         const QDBusPendingReply<QString> reply = *done;
                         if (reply.isError()) {
                             qCWarning(lcAppChannel).noquote()
                                 << "The app did not perform" << typeName << ":" << reply.error().name()
                                 << reply.error().message();
                         }
                         promise->addResult(!reply.isError());
                         promise->finish();
                         done->deleteLater();
                     });
    return future;
}

} // namespace kairu
