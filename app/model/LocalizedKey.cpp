/*
 * Resolves the key afresh on every call, so nothing is cached.
 */
#include "app/model/LocalizedKey.h"

#include "app/model/Localization.h"

namespace kairu {

QString LocalizedKey::text() const
{
    return key.isEmpty() ? QString() : localized(key, arguments);
}

} // namespace kairu
