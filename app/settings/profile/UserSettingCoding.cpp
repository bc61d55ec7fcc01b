/*
 * Searches a table generated from the field macro for a stored key. The result is null both for an
 * unknown key and for one equal to its field name, as neither has a second spelling.
 */
#include "app/settings/profile/UserSettingCoding.h"

#include "app/settings/profile/UserSettingFields.h"

#include <cstring>

namespace kairu::usersetting {

const char* aliasOf(const char* storedKey)
{
    struct Names
    {
        const char* storedKey;
        const char* fieldName;
    };
    static constexpr Names table[] = {
#define KAIRU_X(name, key, type, fallback) {key, #name},
        KAIRU_USER_SETTING_FIELDS(KAIRU_X)
#undef KAIRU_X
    };
    for (const Names& names : table)
        if (std::strcmp(names.storedKey, storedKey) == 0)
            return std::strcmp(names.storedKey, names.fieldName) == 0 ? nullptr : names.fieldName;
    return nullptr;
}

} // namespace kairu::usersetting
