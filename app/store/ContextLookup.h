#pragma once

#include <functional>

namespace kairu {

class Context;

// Where a reader finds its read-only context, asked again at each read: null while there is no store to read.
// An extension's lookup tries the store again while it has none, so a store that appears, is unlocked or is
// brought up to date after the extension started is found at the next read.
using ContextLookup = std::function<Context*()>;

} // namespace kairu
