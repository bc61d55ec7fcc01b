/*
 * Hashes a sidebar row over all the fields that equality compares, so equal rows hash alike.
 */
#include "app/preferences/types/SettingStruct.h"

#include <QHashFunctions>

namespace kairu {

size_t qHash(const SettingStruct& row, size_t seed)
{
    return qHashMulti(seed, toString(row.variant), row.systemName, row.indentation, int(row.availability));
}

} // namespace kairu
