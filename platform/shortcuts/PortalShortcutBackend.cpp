/*
 * Binds shortcuts through one portal session at a time. The constructor subscribes to the portal's
 * signals and registers the app id, then createSession, bindShortcuts and onBound follow one
 * another as the answers arrive, with m_stage recording how far this has got. bind may be called
 * at any stage: it stores the list and either waits for the session on its way or replaces the
 * existing one. m_generation separates current answers from outdated ones, and m_bound holds the
 * granted names, the only ones whose key signals are passed on.
 */
#include "platform/shortcuts/PortalShortcutBackend.h"

#include "platform/shortcuts/PortalRequest.h"
#include "platform/shortcuts/PortalShortcut.h"
#include "platform/shortcuts/ShortcutKeys.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace kairu {

const QString PortalShortcutBackend::service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalShortcutBackend::objectPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString PortalShortcutBackend::interface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

namespace {
const QString registryInterface = QStringLiteral("org.freedesktop.host.portal.Registry");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

QString triggerTextOf(const GlobalShortcut& shortcut)
{
    return shortcut.trigger ? globalShortcutText(*shortcut.trigger) : QString();
}
} // namespace

PortalShortcutBackend::PortalShortcutBackend(QDBusConnection bus, QString appId, QObject* parent,
                                             uint version)
    : GlobalShortcutBackend(parent), m_bus(std::move(bus)), m_version(version)
{
    // Has to come before the first BindShortcuts call, whose shortcut list Qt can only marshal
    // once the types are registered.
    registerPortalShortcutTypes();
    // Bound to the portal's bus name: nobody else on the bus can fake a key press.
    m_bus.connect(service, objectPath, interface, QStringLiteral("Activated"), this,
                  SLOT(onActivated(QDBusMessage)));
    m_bus.connect(service, objectPath, interface, QStringLiteral("Deactivated"), this,
                  SLOT(onDeactivated(QDBusMessage)));
    m_bus.connect(service, objectPath, interface, QStringLiteral("ShortcutsChanged"), this,
                  SLOT(onShortcutsChanged(QDBusMessage)));
    // Registering is only possible before any other portal call of this connection, and only where the
    // desktop has the registry; a refusal changes nothing for the shortcuts.
    QDBusMessage registration =
        QDBusMessage::createMethodCall(service, objectPath, registryInterface, QStringLiteral("Register"));
    registration << appId << QVariantMap();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(registration), this);
    // Success and refusal both continue with createSession, so no session is requested until
    // Register has been answered. A bind made in the meantime only stores its list and sets
    // m_bindWanted.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        if (call->isError())
            qCInfo(lcGlobalShortcuts)
                << "The desktop did not register the app id:" << call->error().message();
        createSession();
    });
}

PortalShortcutBackend::~PortalShortcutBackend()
{
    // The bus connection is a shared handle that can outlive this object, so the session is closed
    // explicitly instead of lasting as long as the connection.
    closeSession();
}

bool PortalShortcutBackend::canConfigureShortcuts() const
{
    // Both conditions are needed: even with version 2 this is false before the first session
    // exists and while a new bind is replacing it, since ConfigureShortcuts takes the session
    // handle as an argument.
    return m_version >= 2 && !m_session.isEmpty();
}

void PortalShortcutBackend::configureShortcuts()
{
    if (!canConfigureShortcuts())
        return;
    QDBusMessage message =
        QDBusMessage::createMethodCall(service, objectPath, interface, QStringLiteral("ConfigureShortcuts"));
    // Wrapping the handle in QDBusObjectPath sends it with the D-Bus type for object paths rather
    // than as a plain string.
    message << QVariant::fromValue(QDBusObjectPath(m_session)) << QString() << QVariantMap();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        if (call->isError())
            qCWarning(lcGlobalShortcuts)
                << "The desktop did not open its shortcut settings:" << call->error().message();
    });
}

QString PortalShortcutBackend::nextToken()
{
    // Counts up before use, so no token repeats within this object. createSession takes two, one
    // for the session handle and one for the request: from a count of 4 they are kairu5 and
    // kairu6, in no particular order.
    return QStringLiteral("kairu%1").arg(++m_tokens);
}

void PortalShortcutBackend::bind(const QList<GlobalShortcut>& shortcuts)
{
    // Stored before any stage check, because failAll, bindShortcuts and onBound all work from this
    // list rather than from a parameter.
    m_shortcuts = shortcuts;
    keepStatusesOf(shortcuts);
    // The failed stage means that no session could be created; bind does not ask again but gives
    // the new names the stored reason.
    if (m_stage == Stage::failed) {
        failAll(m_failure);
        return;
    }
    for (const GlobalShortcut& shortcut : shortcuts) {
        setStatus(shortcut.name, {GlobalShortcutStatus::Availability::pending,
                                  QStringLiteral("Waiting for the desktop to bind this shortcut."),
                                  triggerTextOf(shortcut)});
    }
    // Tells the CreateSession answer that a list is waiting. If bind is called twice before that
    // answer, the flag is simply set again and only the latest list is sent.
    m_bindWanted = true;
    switch (m_stage) {
    case Stage::registering:
    case Stage::creatingSession:
        break; // bound once the session exists
    case Stage::binding:
    case Stage::ready:
        // A session binds its shortcuts once; new ones need a new session.
        closeSession();
        createSession();
        break;
    case Stage::failed:
        break;
    }
}

void PortalShortcutBackend::createSession()
{
    m_stage = Stage::creatingSession;
    // The callback compares this captured number with the current one, so an answer is used only
    // while its own attempt is still the latest.
    const quint64 generation = ++m_generation;
    QDBusMessage message =
        QDBusMessage::createMethodCall(service, objectPath, interface, QStringLiteral("CreateSession"));
    message << QVariantMap{{QStringLiteral("session_handle_token"), nextToken()}};
    PortalRequest::call(
        m_bus, message, nextToken(), this, [this, generation](const PortalResponse& response) {
            if (generation != m_generation)
                return;
            // Read before the checks below because success without a usable handle counts as a
            // refusal too; a missing entry gives empty text.
            const QString session = objectPathText(response.results.value(QStringLiteral("session_handle")));
            if (!response.callError.isEmpty()) {
                failAll(QStringLiteral("The desktop's shortcut service failed: ") + response.callError);
                return;
            }
            if (response.code != PortalResponse::success || session.isEmpty()) {
                failAll(QStringLiteral("The desktop refused a shortcut session to the app."));
                return;
            }
            m_session = session;
            m_stage = Stage::ready;
            // Without a waiting bind the session just stays ready. The next bind then closes it
            // and opens another, even though nothing was bound in it.
            if (m_bindWanted)
                bindShortcuts();
        });
}

void PortalShortcutBackend::bindShortcuts()
{
    m_stage = Stage::binding;
    // Cleared when the list is sent, so a session created later binds only if bind has been called
    // again.
    m_bindWanted = false;
    QList<PortalShortcut> shortcuts;
    for (const GlobalShortcut& shortcut : std::as_const(m_shortcuts)) {
        QVariantMap properties{{QStringLiteral("description"), shortcut.description}};
        // Empty when the user cleared the combination or portalShortcutTrigger gives no text. The
        // property is then left out, but the shortcut is still requested under its name.
        const QString trigger = shortcut.trigger ? portalShortcutTrigger(*shortcut.trigger) : QString();
        if (!trigger.isEmpty())
            properties.insert(QStringLiteral("preferred_trigger"), trigger);
        shortcuts.append({shortcut.name, properties});
    }
    QDBusMessage message =
        QDBusMessage::createMethodCall(service, objectPath, interface, QStringLiteral("BindShortcuts"));
    message << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariant::fromValue(shortcuts) << QString()
            << QVariantMap();
    // Captured without counting up, since the bind belongs to the session just made. If bind is
    // called again before the answer, a generation of 5 becomes 6 in closeSession and 7 in
    // createSession, so the late answer carrying 5 is ignored.
    const quint64 generation = m_generation;
    PortalRequest::call(m_bus, message, nextToken(), this,
                        [this, generation](const PortalResponse& response) {
                            if (generation == m_generation)
                                onBound(response);
                        });
}

void PortalShortcutBackend::onBound(const PortalResponse& response)
{
    // Set before the result is examined: after a refusal the stage must not stay at binding, and
    // the session handle is still held. Either way the next bind starts over with a new session.
    m_stage = Stage::ready;
    if (!response.callError.isEmpty()) {
        failAll(QStringLiteral("The desktop's shortcut service failed: ") + response.callError);
        return;
    }
    // Checked apart from the other failure codes so that the status can say the user declined.
    if (response.code == PortalResponse::cancelled) {
        failAll(QStringLiteral("The shortcuts were declined on the desktop."));
        return;
    }
    if (response.code != PortalResponse::success) {
        failAll(QStringLiteral("The desktop could not bind the shortcuts."));
        return;
    }
    // Maps each granted id to the desktop's wording of its keys. Presence in the map means
    // granted, even when the wording is empty, which is why contains is tested below rather than
    // the text.
    QHash<QString, QString> granted;
    for (const PortalShortcut& shortcut :
         portalShortcutsFrom(response.results.value(QStringLiteral("shortcuts"))))
        granted.insert(shortcut.id,
                       shortcut.properties.value(QStringLiteral("trigger_description")).toString());
    m_bound.clear();
    // Walks the app's own list, not the desktop's, so an id that was never requested gets no
    // status and does not enter m_bound.
    for (const GlobalShortcut& shortcut : std::as_const(m_shortcuts)) {
        if (!granted.contains(shortcut.name)) {
            setUnavailable(shortcut.name, QStringLiteral("The desktop did not grant this shortcut."),
                           triggerTextOf(shortcut));
            continue;
        }
        m_bound.insert(shortcut.name);
        // The desktop may have assigned other keys than those asked for, so its wording comes
        // first; the requested combination is shown only when the desktop gives none.
        const QString described = granted.value(shortcut.name);
        setStatus(shortcut.name, {GlobalShortcutStatus::Availability::available,
                                  {},
                                  described.isEmpty() ? triggerTextOf(shortcut) : described});
    }
}

void PortalShortcutBackend::failAll(const QString& message)
{
    // Emptied before the statuses change, so key signals that still arrive for these names are
    // dropped in boundShortcut.
    m_bound.clear();
    for (const GlobalShortcut& shortcut : std::as_const(m_shortcuts))
        setUnavailable(shortcut.name, message, triggerTextOf(shortcut));
    // Without a session nothing can be bound later; a refused bind keeps the session for the next try.
    if (m_session.isEmpty()) {
        m_stage = Stage::failed;
        m_failure = message;
    }
}

void PortalShortcutBackend::closeSession()
{
    // Counted up even when there is no session, which also invalidates answers still on their way.
    ++m_generation;
    m_bound.clear();
    if (m_session.isEmpty())
        return;
    // Nothing waits for the answer: the session is gone for this app either way.
    m_bus.send(QDBusMessage::createMethodCall(service, m_session, sessionInterface, QStringLiteral("Close")));
    // Cleared only after the Close call, which is addressed to this path. From here on,
    // boundShortcut and onShortcutsChanged reject signals of the old session.
    m_session.clear();
}

// Returns the shortcut's name only if the signal has a session and an id, belongs to the current
// session and names a granted shortcut; otherwise empty text, which both callers treat as nothing
// to report. While a bind is pending, m_bound is empty and key signals are ignored.
QString PortalShortcutBackend::boundShortcut(const QDBusMessage& message) const
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || m_session.isEmpty() || objectPathText(arguments.at(0)) != m_session)
        return {};
    const QString id = arguments.at(1).toString();
    return m_bound.contains(id) ? id : QString();
}

void PortalShortcutBackend::onActivated(const QDBusMessage& message)
{
    if (const QString name = boundShortcut(message); !name.isEmpty())
        Q_EMIT pressed(name);
}

void PortalShortcutBackend::onDeactivated(const QDBusMessage& message)
{
    if (const QString name = boundShortcut(message); !name.isEmpty())
        Q_EMIT released(name);
}

void PortalShortcutBackend::onShortcutsChanged(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    // A change reported for another session, or while none is open, must not alter the statuses
    // shown now.
    if (arguments.size() < 2 || m_session.isEmpty() || objectPathText(arguments.at(0)) != m_session)
        return;
    for (const PortalShortcut& shortcut : portalShortcutsFrom(arguments.at(1))) {
        if (!m_bound.contains(shortcut.id))
            continue;
        // Starts from a copy of the current status so that only the key text changes; setStatus
        // then emits nothing if the text is the same as before.
        GlobalShortcutStatus changed = status(shortcut.id);
        changed.triggerText = shortcut.properties.value(QStringLiteral("trigger_description")).toString();
        setStatus(shortcut.id, changed);
    }
}

} // namespace kairu
