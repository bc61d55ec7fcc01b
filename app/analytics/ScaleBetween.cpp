#include "app/analytics/ScaleBetween.h"

namespace kairu {

double scaleBetween(int x, int minX, int maxX)
{
    // In doubles before subtracting, so far-apart bounds cannot overflow.
    const double lo = minX;
    return (double(x) - lo) / (double(maxX) - lo) * NORMALIZED_RANGE + NORMALIZED_MIN;
}

} // namespace kairu
