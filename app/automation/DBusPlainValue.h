#pragma once

#include <QVariant>

namespace kairu {

// A value as it arrived over the bus, with the bus's own wrappers (variants, nested containers still to be
// read) turned into plain texts, numbers, lists and dictionaries. A dictionary key that is not a text gives
// an invalid value, which a strict decoder then refuses.
QVariant plainDBusValue(const QVariant& value);
QVariantMap plainDBusMap(const QVariantMap& map);

} // namespace kairu
