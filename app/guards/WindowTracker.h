#pragma once

namespace kairu {

// Suggests sessions from the title of the window in front. Watching windows comes with the focus-guards
// issue.
class WindowTracker
{
public:
    // Starts watching the window in front.
    void setup() {}
};

} // namespace kairu
