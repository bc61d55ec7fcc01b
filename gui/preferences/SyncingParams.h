#pragma once

#include "app/preferences/ProfileDetailViewParams.h"

class QWidget;

namespace kairu {

// The page parameters with every write through their binding also scheduling a sync of `page`, so that a
// page shows what its own rows just changed (a dependent row, a reset's numbers) on the next turn.
ProfileDetailViewParams syncingParams(ProfileDetailViewParams params, QWidget* page);

} // namespace kairu
