#pragma once

#include "app/growth/types/UsageCatalogue.h"

#include <QVariantMap>

namespace kairu {

class AuthManager;
class Instrumentable;

// Records `event` with "is_logged_in" (a live sign-in only; an expired one is not) and the caller's
// properties, whose values win.
void trackWithLoggedIn(Instrumentable& instr, const AuthManager& auth, UsageInstrumentation::EventName event,
                       const QVariantMap& properties);

} // namespace kairu
