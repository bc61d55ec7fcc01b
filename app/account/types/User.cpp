/*
 * Holds the one empty user, built on the first call and returned by reference.
 */
#include "app/account/types/User.h"

namespace kairu {

const User& User::emptyUser()
{
    static const User empty;
    return empty;
}

} // namespace kairu
