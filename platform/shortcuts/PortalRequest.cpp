/*
 * Turns a portal method with a delayed answer into a single callback. call subscribes to the
 * predicted request path, puts the token into the options and sends the message. From then on
 * either a failed method reply or the Response signal leads to finish, which runs the callback
 * once and schedules the object's deletion. If the reply names another path, the subscription
 * moves there.
 */
#include "platform/shortcuts/PortalRequest.h"

#include "platform/shortcuts/PortalShortcut.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace kairu {

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
} // namespace

PortalRequest::PortalRequest(QDBusConnection bus, Done done, QObject* context)
    : QObject(context), m_bus(std::move(bus)), m_done(std::move(done))
{
}

QString PortalRequest::requestPath(const QDBusConnection& bus, const QString& token)
{
    QString sender = bus.baseService();
    // The path holds the unique bus name without its colon and with underscores for dots: ":1.42"
    // and token "kairu3" end in "request/1_42/kairu3".
    sender.remove(0, sender.startsWith(QLatin1Char(':')) ? 1 : 0);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') + token;
}

void PortalRequest::call(QDBusConnection bus, QDBusMessage message, const QString& token, QObject* context,
                         Done done)
{
    // The context is the parent, so destroying it also destroys a waiting request, and the
    // callback is then not run.
    auto* request = new PortalRequest(bus, std::move(done), context);
    request->listen(requestPath(bus, token));

    QList<QVariant> arguments = message.arguments();
    // takeLast removes the options from the list so that the extended map can be appended in the
    // same position; other options the caller set stay in it.
    QVariantMap options = arguments.isEmpty() ? QVariantMap() : arguments.takeLast().toMap();
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    message.setArguments(arguments);

    // The watcher belongs to the request, so when the Response signal comes before the method
    // reply, it is deleted along with the finished request.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request, [request](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *call;
        if (reply.isError()) {
            request->finish({PortalResponse::other, {}, reply.error().message()});
            return;
        }
        // Older portals chose the path themselves.
        if (reply.value().path() != request->m_path)
            request->listen(reply.value().path());
    });
}

void PortalRequest::listen(const QString& path)
{
    // m_path is empty only on the first call; later the old match is removed first, so one path at
    // a time is subscribed.
    if (!m_path.isEmpty())
        m_bus.disconnect(portalService, m_path, requestInterface, QStringLiteral("Response"), this,
                         SLOT(onResponse(QDBusMessage)));
    m_path = path;
    m_bus.connect(portalService, m_path, requestInterface, QStringLiteral("Response"), this,
                  SLOT(onResponse(QDBusMessage)));
}

void PortalRequest::onResponse(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    PortalResponse response;
    // With no arguments the code keeps its default, other, so an empty answer is not mistaken for
    // success, which is 0.
    if (!arguments.isEmpty())
        response.code = arguments.at(0).toUInt();
    if (arguments.size() > 1) {
        const QVariant results = arguments.at(1);
        // Nested maps may arrive still marshalled; the signature is checked before the cast, and
        // anything but a{sv} leaves the results empty.
        if (results.canConvert<QDBusArgument>()) {
            const auto argument = results.value<QDBusArgument>();
            if (argument.currentSignature() == QLatin1String("a{sv}"))
                response.results = qdbus_cast<QVariantMap>(argument);
        } else {
            response.results = results.toMap();
        }
    }
    finish(response);
}

void PortalRequest::finish(const PortalResponse& response)
{
    // The first outcome wins; a later error or signal must not run the callback a second time.
    if (m_finished)
        return;
    m_finished = true;
    m_bus.disconnect(portalService, m_path, requestInterface, QStringLiteral("Response"), this,
                     SLOT(onResponse(QDBusMessage)));
    // Deletion is deferred because this runs inside the object's own slot or lambda, and m_done is
    // still to be called.
    deleteLater();
    m_done(response);
}

} // namespace kairu
