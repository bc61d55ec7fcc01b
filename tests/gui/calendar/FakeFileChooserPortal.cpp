/*
 * Plays the desktop's file chooser portal on a D-Bus connection. The portal object registers the
 * well-known path and name, and its adaptor takes the OpenFile calls. A call is recorded on the
 * portal and answered at once with a request path; the outcome follows as a Response signal on
 * that path, sent from the event loop.
 */
#include "FakeFileChooserPortal.h"

#include <QMetaObject>

namespace kairu::test {

FileChooserAdaptor::FileChooserAdaptor(FakeFileChooserPortal* portal)
    : QDBusAbstractAdaptor(portal), m_portal(portal)
{
}

QDBusObjectPath FileChooserAdaptor::OpenFile(const QString&, const QString& title, const QVariantMap& options,
                                             const QDBusMessage& message)
{
    ++m_portal->calls;
    m_portal->title = title;
    m_portal->options = options;
    // The path is built from the caller's unique name: ":1.42" loses its colon and becomes "1_42",
    // so a token "t1" gives ".../request/1_42/t1". The caller can work out the same path and
    // listen on it beforehand.
    QString sender = message.service().mid(1);
    sender.replace(u'.', u'_');
    const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + u'/' +
                            options.value(QStringLiteral("handle_token")).toString();
    // Code and uris are copied now, so later changes to the portal do not alter this answer.
    const uint code = m_portal->code;
    const QVariantMap results{{QStringLiteral("uris"), m_portal->uris}};
    // After the method's reply, as the desktop does.
    QMetaObject::invokeMethod(
        m_portal,
        [bus = m_portal->m_bus, request, code, results]() mutable {
            QDBusMessage response = QDBusMessage::createSignal(
                request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            response << code << results;
            bus.send(response);
        },
        Qt::QueuedConnection);
    return QDBusObjectPath(request);
}

FakeFileChooserPortal::FakeFileChooserPortal(QDBusConnection bus) : m_bus(std::move(bus))
{
    // Made before registerObject(), which exports the adaptors of an object; as a child it is
    // deleted with the portal. The name is claimed last, when the object can already answer.
    new FileChooserAdaptor(this);
    m_bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this);
    m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

FakeFileChooserPortal::~FakeFileChooserPortal()
{
    m_bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    m_bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
}

} // namespace kairu::test
