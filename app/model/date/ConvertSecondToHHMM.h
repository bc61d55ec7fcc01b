#pragma once

#include <QString>

namespace kairu {

// Hours and minutes of a duration, as every screen writes a length of time: "0h 25min", compact "25min",
// "1h", "1h 30m". The fraction of a second is dropped, never rounded; a negative duration carries its sign
// in each part. A value that is not finite or has no 64-bit integer form counts as 0 seconds.
QString convertSecondToHHMM(double second, bool compact = false, bool compactIdentifier = false,
                            bool separated = true);

} // namespace kairu
