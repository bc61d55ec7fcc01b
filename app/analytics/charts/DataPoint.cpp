#include "app/analytics/charts/DataPoint.h"

namespace kairu {

size_t qHash(const DataPoint& point, size_t seed)
{
    return qHashMulti(seed, point.label, point.value);
}

size_t qHash(const NormalizedDataPoint& point, size_t seed)
{
    return qHashMulti(seed, point.dataPoint.label, point.dataPoint.value, point.scale);
}

} // namespace kairu
