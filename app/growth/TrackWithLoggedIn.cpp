/*
 * Adds the sign-in state to an event's properties and tracks it.
 */
#include "app/growth/TrackWithLoggedIn.h"

#include "app/account/AuthManager.h"
#include "app/growth/types/Instrumentable.h"

namespace kairu {

void trackWithLoggedIn(Instrumentable& instr, const AuthManager& auth, UsageInstrumentation::EventName event,
                       const QVariantMap& properties)
{
    QVariantMap all{{QStringLiteral("is_logged_in"), auth.isLoggedIn()}};
    // Inserting replaces an existing key, so a caller's own "is_logged_in" overwrites the value
    // seeded above.
    for (auto it = properties.begin(); it != properties.end(); ++it)
        all.insert(it.key(), it.value());
    instr.track(event, all);
}

} // namespace kairu
