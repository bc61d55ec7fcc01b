#pragma once

namespace kairu::ui {

// Hands the pages the heap has freed back to the system. The allocator keeps them for reuse otherwise, so
// memory taken while a window was shown stays counted against an app that sits in the tray for hours.
void returnFreedMemory();

} // namespace kairu::ui
