#pragma once

#include "platform/codable/EnumText.h"

#include <QList>
#include <QString>

namespace kairu {

// The user page's tabs, in order. Each tab's label is a localisation key, which is also its identity.
enum class UserViewMenuItem { Progress, Badges, Account };
KAIRU_ENUM_TEXT(UserViewMenuItem, {UserViewMenuItem::Progress, "Progress"},
                {UserViewMenuItem::Badges, "Badges"}, {UserViewMenuItem::Account, "$account"})

inline QString label(UserViewMenuItem item)
{
    return toString(item);
}

inline QString id(UserViewMenuItem item)
{
    return label(item);
}

} // namespace kairu
