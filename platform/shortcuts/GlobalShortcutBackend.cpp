/*
 * Keeps one status per shortcut name and tells listeners when a stored status changes or is
 * dropped. Derived backends report through setStatus and setUnavailable, and bind calls
 * keepStatusesOf first, so a name left out of the new list falls back to the "not bound" answer of
 * status(). The null backend takes the same path but ends with every requested name unavailable.
 */
#include "platform/shortcuts/GlobalShortcutBackend.h"

#include "platform/shortcuts/ShortcutKeys.h"

namespace kairu {

Q_LOGGING_CATEGORY(lcGlobalShortcuts, "kairu.shortcuts")

GlobalShortcutStatus GlobalShortcutBackend::status(const QString& name) const
{
    if (const auto it = m_statuses.constFind(name); it != m_statuses.cend())
        return *it;
    return {
        GlobalShortcutStatus::Availability::unavailable, QStringLiteral("This shortcut is not bound."), {}};
}

void GlobalShortcutBackend::setStatus(const QString& name, const GlobalShortcutStatus& status)
{
    if (status.availability == GlobalShortcutStatus::Availability::unavailable) {
        // Name and message together form the key: repeating a bind that fails for the same reason
        // logs nothing more, while a new reason for the same name is logged once.
        const QString reason = name + QLatin1Char('\n') + status.message;
        if (!m_logged.contains(reason)) {
            m_logged.insert(reason);
            qCWarning(lcGlobalShortcuts).noquote()
                << "Global shortcut" << name << "is unavailable:" << status.message;
        }
    }
    const auto it = m_statuses.find(name);
    if (it != m_statuses.end() && *it == status)
        return;
    // Stored before the signal goes out, so a slot that calls status(name) reads the new value.
    m_statuses.insert(name, status);
    Q_EMIT statusChanged(name);
}

void GlobalShortcutBackend::setUnavailable(const QString& name, const QString& message,
                                           const QString& triggerText)
{
    setStatus(name, {GlobalShortcutStatus::Availability::unavailable, message, triggerText});
}

void GlobalShortcutBackend::keepStatusesOf(const QList<GlobalShortcut>& shortcuts)
{
    QSet<QString> names;
    for (const GlobalShortcut& shortcut : shortcuts)
        names.insert(shortcut.name);
    // keys() returns a separate list, so entries can be removed from the hash while looping.
    const QStringList known = m_statuses.keys();
    for (const QString& name : known) {
        if (!names.contains(name)) {
            m_statuses.remove(name);
            Q_EMIT statusChanged(name);
        }
    }
}

void NullGlobalShortcutBackend::bind(const QList<GlobalShortcut>& shortcuts)
{
    keepStatusesOf(shortcuts);
    for (const GlobalShortcut& shortcut : shortcuts) {
        setUnavailable(shortcut.name,
                       QStringLiteral("System-wide shortcuts need the desktop's shortcut portal or an X11 "
                                      "session; this desktop offers neither."),
                       shortcut.trigger ? globalShortcutText(*shortcut.trigger) : QString());
    }
}

} // namespace kairu
