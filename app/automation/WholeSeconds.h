#pragma once

#include <QtGlobal>

namespace kairu {

// Seconds as a whole number, the fraction dropped toward zero (-90.5 gives -90). A count that is not finite
// or does not fit 64 bits cannot be told as seconds: it is given as 0, and the first of them is logged.
qint64 wholeSeconds(double seconds);

} // namespace kairu
