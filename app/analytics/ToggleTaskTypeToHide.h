#pragma once

#include "app/model/session/SessionTaskType.h"

namespace kairu {

class AnalyticsMenu;

// Shows the kind in the analytics when it is hidden, hides it when it shows; the other kinds stay as they
// are.
void toggleTaskTypeToHide(AnalyticsMenu& menu, SessionTaskType type);

} // namespace kairu
