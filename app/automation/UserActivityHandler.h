#pragma once

namespace kairu {

// Continues user activities handed to the app (a main-window page, an intent run elsewhere). The handling
// comes with the automation issue.
class UserActivityHandler
{
};

} // namespace kairu
