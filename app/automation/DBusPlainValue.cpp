/*
 * Unwraps a bus value step by step until ordinary Qt values are left. The functions call one
 * another: a wrapper is opened, and whatever was inside goes through the same tests again, so
 * nested containers are handled too. A dictionary of `minutes` to a variant holding 25, for
 * example, becomes a map of `minutes` to 25.
 */
#include "app/automation/DBusPlainValue.h"

#include <QDBusArgument>
#include <QDBusVariant>

namespace kairu {

namespace {

QVariant plainArgument(const QDBusArgument& argument)
{
    switch (argument.currentType()) {
    case QDBusArgument::MapType: {
        QVariantMap map;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            // Each `asVariant` reads and advances, so the key has to be taken before the value.
            const QVariant key = argument.asVariant();
            const QVariant value = argument.asVariant();
            argument.endMapEntry();
            // Only the dictionary with such a key becomes invalid; nested in another, it stays
            // there as an invalid entry.
            if (key.typeId() != QMetaType::QString)
                return {};
            map.insert(key.toString(), plainDBusValue(value));
        }
        argument.endMap();
        return map;
    }
    case QDBusArgument::ArrayType: {
        QVariantList list;
        argument.beginArray();
        while (!argument.atEnd())
            list.append(plainDBusValue(argument.asVariant()));
        argument.endArray();
        return list;
    }
    // Fields become a list by position, since the bus carries no names for them.
    case QDBusArgument::StructureType: {
        QVariantList fields;
        argument.beginStructure();
        while (!argument.atEnd())
            fields.append(plainDBusValue(argument.asVariant()));
        argument.endStructure();
        return fields;
    }
    // Basic values and variants end here; a variant comes out as a `QDBusVariant`, which the call
    // then opens.
    default:
        return plainDBusValue(argument.asVariant());
    }
}

} // namespace

QVariant plainDBusValue(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        return plainDBusValue(value.value<QDBusVariant>().variant());
    if (value.userType() == qMetaTypeId<QDBusArgument>())
        return plainArgument(value.value<QDBusArgument>());
    if (value.typeId() == QMetaType::QVariantMap)
        return plainDBusMap(value.toMap());
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list;
        for (const QVariant& item : value.toList())
            list.append(plainDBusValue(item));
        return list;
    }
    return value;
}

QVariantMap plainDBusMap(const QVariantMap& map)
{
    QVariantMap plain;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        plain.insert(it.key(), plainDBusValue(it.value()));
    return plain;
}

} // namespace kairu
