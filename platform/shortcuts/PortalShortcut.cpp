/*
 * Converts shortcuts and handles between Qt values and their D-Bus form. The two stream operators
 * must write and read the same fields in the same order, and registerPortalShortcutTypes has to
 * run before a list of shortcuts is put into a message.
 */
#include "platform/shortcuts/PortalShortcut.h"

#include <QDBusMetaType>
#include <QDBusObjectPath>

namespace kairu {

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

void registerPortalShortcutTypes()
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

QList<PortalShortcut> portalShortcutsFrom(const QVariant& value)
{
    if (value.canConvert<QDBusArgument>()) {
        const auto argument = value.value<QDBusArgument>();
        // Anything but an array of (sa{sv}) is no list of shortcuts; demarshalling it would assert.
        if (argument.currentSignature() != QLatin1String("a(sa{sv})"))
            return {};
        return qdbus_cast<QList<PortalShortcut>>(argument);
    }
    // For a value already demarshalled; a variant of an unrelated type gives an empty list.
    return value.value<QList<PortalShortcut>>();
}

QString objectPathText(const QVariant& value)
{
    // The exact type is compared as well, so only a real object path is read here; a string is
    // handled below, and other types give empty text.
    if (value.canConvert<QDBusObjectPath>() && value.typeId() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace kairu
