/*
 * Passes the page's requests on to the shortcut manager while there is one, and otherwise answers
 * with a pending status, an error or nothing done. The manager is not owned: the QPointer turns
 * null when it is destroyed, which is why the methods test it before use.
 */
#include "app/shell/GlobalShortcutSettings.h"

#include "app/shell/MacKeyboardShortcutManager.h"

namespace kairu {

void GlobalShortcutSettings::setManager(MacKeyboardShortcutManager* manager)
{
    // Stops the previous manager's status changes from coming through; with no connection made yet
    // this does nothing.
    disconnect(m_connection);
    m_manager = manager;
    if (manager) {
        m_connection = connect(manager, &MacKeyboardShortcutManager::statusChanged, this,
                               &GlobalShortcutSettings::statusChanged);
        // Qt clears QPointers before it emits destroyed, so a listener that asks for a status now
        // already gets the pending one.
        connect(manager, &QObject::destroyed, this, &GlobalShortcutSettings::announceAll);
    }
    // Comes after the swap, so that listeners reading back see the new manager's statuses.
    announceAll();
}

void GlobalShortcutSettings::announceAll()
{
    for (GlobalShortcutName name : allGlobalShortcutNames())
        Q_EMIT statusChanged(name);
}

std::optional<GlobalShortcutBackendKind> GlobalShortcutSettings::backendKind() const
{
    if (!m_manager)
        return std::nullopt;
    return m_manager->backendKind();
}

GlobalShortcutStatus GlobalShortcutSettings::status(GlobalShortcutName name) const
{
    if (!m_manager)
        return {GlobalShortcutStatus::Availability::pending,
                QStringLiteral("Waiting for the desktop to offer system-wide shortcuts."),
                {}};
    return m_manager->status(name);
}

tl::expected<void, QString> GlobalShortcutSettings::record(GlobalShortcutName name,
                                                           std::optional<QKeyCombination> combination)
{
    if (!m_manager)
        return tl::unexpected(QStringLiteral("Waiting for the desktop to offer system-wide shortcuts."));
    return m_manager->record(name, combination);
}

bool GlobalShortcutSettings::canConfigureShortcuts() const
{
    return m_manager && m_manager->canConfigureShortcuts();
}

void GlobalShortcutSettings::setRecording(bool recording)
{
    if (m_manager)
        m_manager->setRecording(recording);
}

void GlobalShortcutSettings::configureShortcuts()
{
    if (m_manager)
        m_manager->configureShortcuts();
}

} // namespace kairu
