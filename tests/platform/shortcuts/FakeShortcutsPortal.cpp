/*
 * Plays the desktop's global shortcuts portal on a D-Bus connection, so that a client can be
 * tested without a real desktop. The constructor exports the object with its adaptors, which note
 * each method call in the portal's list. Creating a session or binding shortcuts returns a request
 * path at once; the outcome follows as a Response signal on that path, sent from the event loop,
 * which must therefore be running. The configured behaviour decides the response codes and which
 * shortcuts are granted. The session created last receives the shortcut signals unless a test
 * names another.
 */
#include "FakeShortcutsPortal.h"

#include <QMetaObject>

namespace kairu::test {

namespace {
const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString desktopPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// For a received message service() is the sender's unique bus name. ":1.42" becomes "1_42",
// because an object path element may hold only letters, digits and underscores.
QString senderElement(const QDBusMessage& message)
{
    QString sender = message.service();
    sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return sender;
}
} // namespace

PortalShortcutsAdaptor::PortalShortcutsAdaptor(FakeShortcutsPortal* portal)
    : QDBusAbstractAdaptor(portal), m_portal(portal)
{
}

uint PortalShortcutsAdaptor::version() const
{
    return m_portal->behaviour.version;
}

QDBusObjectPath PortalShortcutsAdaptor::CreateSession(const QVariantMap& options, const QDBusMessage& message)
{
    m_portal->calls << QStringLiteral("CreateSession");
    const QString request = FakeShortcutsPortal::requestPath(message, options);
    QVariantMap results;
    // With any other code no session is made, the results stay empty and the portal's current
    // session remains as it was.
    if (m_portal->behaviour.createResponse == 0) {
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/session/") +
                             senderElement(message) + QLatin1Char('/') +
                             options.value(QStringLiteral("session_handle_token")).toString();
        auto* session = new PortalSession(m_portal, path);
        m_portal->m_sessionPaths.append(path);
        // PortalSession is a plain object without an adaptor, so its Close slot reaches the bus
        // only if slots are exported.
        m_portal->m_bus.registerObject(path, session, QDBusConnection::ExportAllSlots);
        m_portal->session = path;
        results.insert(QStringLiteral("session_handle"), path);
    }
    // Only queued here, so the caller gets the request path before the signal.
    m_portal->respond(request, m_portal->behaviour.createResponse, results);
    return QDBusObjectPath(request);
}

void PortalShortcutsAdaptor::ConfigureShortcuts(const QDBusObjectPath& session, const QString&,
                                                const QVariantMap&)
{
    // The last path element is the token the client chose, which keeps the noted call short:
    // "ConfigureShortcuts abc" for a session path ending in /abc.
    m_portal->calls << QStringLiteral("ConfigureShortcuts ") + session.path().section(QLatin1Char('/'), -1);
}

QDBusObjectPath PortalShortcutsAdaptor::BindShortcuts(const QDBusObjectPath& session,
                                                      const QList<kairu::PortalShortcut>& shortcuts,
                                                      const QString&, const QVariantMap& options,
                                                      const QDBusMessage& message)
{
    QStringList ids;
    for (const PortalShortcut& shortcut : shortcuts)
        ids << shortcut.id;
    m_portal->calls << QStringLiteral("BindShortcuts ") + session.path().section(QLatin1Char('/'), -1) +
                           QLatin1Char(' ') + ids.join(QLatin1Char(','));
    // Holds everything asked for, including withheld shortcuts, whatever the response code.
    m_portal->bound = shortcuts;
    QList<PortalShortcut> granted;
    for (const PortalShortcut& shortcut : shortcuts) {
        // A withheld shortcut is just missing from the answer; the response code doesn't change,
        // so the client has to compare the lists.
        if (m_portal->behaviour.withheld.contains(shortcut.id))
            continue;
        // The prefix sets the desktop's wording apart from the client's request: "CTRL+K" comes
        // back as "desktop CTRL+K".
        const QString trigger = shortcut.properties.value(QStringLiteral("preferred_trigger")).toString();
        const QVariantMap properties{
            {QStringLiteral("description"), shortcut.properties.value(QStringLiteral("description"))},
            {QStringLiteral("trigger_description"), QString(QStringLiteral("desktop ") + trigger)}};
        granted.append(PortalShortcut{shortcut.id, properties});
    }
    const QString request = FakeShortcutsPortal::requestPath(message, options);
    m_portal->respond(request, m_portal->behaviour.bindResponse,
                      {{QStringLiteral("shortcuts"), QVariant::fromValue(granted)}});
    return QDBusObjectPath(request);
}

PortalRegistryAdaptor::PortalRegistryAdaptor(FakeShortcutsPortal* portal)
    : QDBusAbstractAdaptor(portal), m_portal(portal)
{
}

void PortalRegistryAdaptor::Register(const QString& appId, const QVariantMap&)
{
    m_portal->calls << QStringLiteral("Register ") + appId;
}

PortalSession::PortalSession(FakeShortcutsPortal* portal, QString path)
    : QObject(portal), m_portal(portal), m_path(std::move(path))
{
}

// Only notes the call. The object stays on the bus and the portal's current session is unchanged,
// so a test can still send signals for a closed session.
void PortalSession::Close()
{
    m_portal->calls << QStringLiteral("Close ") + m_path.section(QLatin1Char('/'), -1);
}

FakeShortcutsPortal::FakeShortcutsPortal(QDBusConnection bus, PortalBehaviour behaviour)
    : behaviour(std::move(behaviour)), m_bus(std::move(bus))
{
    // The D-Bus types must be known before a call or signal carrying shortcuts is converted.
    registerPortalShortcutTypes();
    new PortalShortcutsAdaptor(this);
    // The parameter of the same name has been moved from, so the member must be read through this.
    if (this->behaviour.registry)
        new PortalRegistryAdaptor(this);
    m_bus.registerObject(desktopPath, this);
    // The name is taken last, so a client that waits for it finds the object already in place.
    m_bus.registerService(service);
}

FakeShortcutsPortal::~FakeShortcutsPortal()
{
    // The sessions are children and still alive here; they leave the bus before the base
    // destructor deletes them.
    for (const QString& path : std::as_const(m_sessionPaths))
        m_bus.unregisterObject(path);
    m_bus.unregisterService(service);
    m_bus.unregisterObject(desktopPath, QDBusConnection::UnregisterTree);
}

// Built from the caller's bus name and its own token, so a client can work out the path and listen
// for the response before it calls.
QString FakeShortcutsPortal::requestPath(const QDBusMessage& message, const QVariantMap& options)
{
    return QStringLiteral("/org/freedesktop/portal/desktop/request/") + senderElement(message) +
           QLatin1Char('/') + options.value(QStringLiteral("handle_token")).toString();
}

// The lambda copies its arguments because it runs after the caller has returned. With the portal
// as context object, a response still waiting when the portal is destroyed is dropped.
void FakeShortcutsPortal::respond(const QString& requestPath, uint code, const QVariantMap& results)
{
    // After the method's reply, as the desktop does.
    QMetaObject::invokeMethod(
        this,
        [this, requestPath, code, results] {
            QDBusMessage response = QDBusMessage::createSignal(
                requestPath, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            response << code << results;
            m_bus.send(response);
        },
        Qt::QueuedConnection);
}

void FakeShortcutsPortal::sendShortcutSignal(const char* name, const QString& id, const QString& on)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(desktopPath, shortcutsInterface, QString::fromLatin1(name));
    // The types form the signal's signature: qulonglong goes out as an unsigned 64-bit value,
    // where a plain int would not match.
    signal << QVariant::fromValue(QDBusObjectPath(on.isEmpty() ? session : on)) << id << qulonglong(1234)
           << QVariantMap();
    m_bus.send(signal);
}

void FakeShortcutsPortal::activate(const QString& id, const QString& on)
{
    sendShortcutSignal("Activated", id, on);
}

void FakeShortcutsPortal::deactivate(const QString& id, const QString& on)
{
    sendShortcutSignal("Deactivated", id, on);
}

void FakeShortcutsPortal::changeTrigger(const QString& id, const QString& description)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(desktopPath, shortcutsInterface, QStringLiteral("ShortcutsChanged"));
    // Carries just the one shortcut with its new trigger description, for the current session; the
    // list in bound isn't updated.
    const QList<PortalShortcut> changed{{id, {{QStringLiteral("trigger_description"), description}}}};
    signal << QVariant::fromValue(QDBusObjectPath(session)) << QVariant::fromValue(changed);
    m_bus.send(signal);
}

} // namespace kairu::test
