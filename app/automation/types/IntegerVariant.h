#pragma once

#include <QMetaType>
#include <QVariant>

namespace kairu {

// Whether a value that came over the bus or from a script holds a whole number, of whichever width its sender chose.
inline bool isIntegerVariant(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

} // namespace kairu
