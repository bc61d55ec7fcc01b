#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QStringList>
#include <QVariantMap>

namespace kairu {

// One entry of a menu's layout as tray hosts read it: its id, its properties and its children, each child
// wrapped in a variant.
struct DBusMenuLayoutItem
{
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayoutItem> children;
};

// An item's properties, as sent in groups and in property updates.
struct DBusMenuItemProperties
{
    int id = 0;
    QVariantMap properties;
};

// An item's properties that went back to their defaults.
struct DBusMenuItemRemovedProperties
{
    int id = 0;
    QStringList names;
};

// One event of a group a host sends at once.
struct DBusMenuEvent
{
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};

// The image of an item in the tray, in each of its sizes.
struct DBusImage
{
    int width = 0;
    int height = 0;
    QByteArray pixels;
};

// The tooltip of an item in the tray.
struct DBusToolTip
{
    QString iconName;
    QList<DBusImage> image;
    QString title;
    QString description;
};

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayoutItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayoutItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemProperties& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemRemovedProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemRemovedProperties& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusImage& image);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusImage& image);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusToolTip& toolTip);

// Registers the types with Qt DBus; safe to call more than once.
void registerTrayDBusTypes();

} // namespace kairu

Q_DECLARE_METATYPE(kairu::DBusMenuLayoutItem)
Q_DECLARE_METATYPE(kairu::DBusMenuItemProperties)
Q_DECLARE_METATYPE(kairu::DBusMenuItemRemovedProperties)
Q_DECLARE_METATYPE(kairu::DBusMenuEvent)
Q_DECLARE_METATYPE(kairu::DBusImage)
Q_DECLARE_METATYPE(kairu::DBusToolTip)
