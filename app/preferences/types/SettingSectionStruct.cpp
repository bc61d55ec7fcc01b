/*
 * Hashes a section by its title key, so equal sections hash alike.
 */
#include "app/preferences/types/SettingSectionStruct.h"

#include <QHashFunctions>

namespace kairu {

size_t qHash(const SettingSectionStruct& section, size_t seed)
{
    return ::qHash(section.title, seed);
}

} // namespace kairu
