#pragma once

namespace kairu {

// True in the debug build, where timing guards that slow down trying things out are lifted.
#ifdef NDEBUG
inline constexpr bool DEBUG_MODE = false;
#else
inline constexpr bool DEBUG_MODE = true;
#endif

} // namespace kairu
