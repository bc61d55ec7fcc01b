#pragma once

#include "app/settings/types/Profile.h"

#include <QByteArray>
#include <QJsonArray>

namespace kairu {

// A stored or synced profile list read profile by profile: one profile that does not read must not cost the
// user the others, so the readable ones are kept and the unreadable ones are handed back as they stood.
struct ProfileListDecoding
{
    QList<Profile> profiles;
    // The array elements that did not read as a profile, unchanged.
    QJsonArray unreadable;
    // The bytes were not a JSON array at all.
    bool corrupt = false;
};

ProfileListDecoding decodeProfileList(const QByteArray& data);

} // namespace kairu
