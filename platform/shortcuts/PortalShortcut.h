#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace kairu {

// One shortcut as the desktop's shortcut portal passes it, "(sa{sv})": its id and its properties
// ("description", "preferred_trigger" going out; "description", "trigger_description" coming back).
struct PortalShortcut
{
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

// Registers the type and its list with Qt's D-Bus marshalling; safe to call more than once.
void registerPortalShortcutTypes();

// A list of shortcuts however the bus handed it over (already demarshalled, or still a D-Bus argument).
QList<PortalShortcut> portalShortcutsFrom(const QVariant& value);

// The portal's request and session handles are object paths, though some desktops send them as text.
QString objectPathText(const QVariant& value);

} // namespace kairu

Q_DECLARE_METATYPE(kairu::PortalShortcut)
