#include "app/analytics/charts/PieSlice.h"

#include "app/analytics/types/ProgressChart.h"

#include <cmath>

namespace kairu {

namespace {

// NaN passes unchanged, so it still spoils the total.
double counted(double value)
{
    return value < 0 ? 0 : value;
}

} // namespace

size_t qHash(const PieSlice& slice, size_t seed)
{
    return qHashMulti(seed, slice.start, slice.end, quint64(slice.color.rgba64()));
}

QList<PieSlice> calculateSlices(const QList<PieChartPair>& pairs)
{
    double total = 0;
    for (const PieChartPair& pair : pairs)
        total += counted(pair.value);
    // An infinite total would turn every sweep into NaN.
    if (!(total > 0) || !std::isfinite(total))
        return {};
    const double factor = 360 / total;
    QList<PieSlice> slices;
    slices.reserve(pairs.size());
    double running = 0;
    for (const PieChartPair& pair : pairs) {
        const double end = running + counted(pair.value) * factor;
        slices.append({running * pieRadiansPerDegree, end * pieRadiansPerDegree, pair.color});
        running = end;
    }
    return slices;
}

QList<PieChartPair> pieChartPairs(const QList<ProgressChart>& rows)
{
    QList<PieChartPair> pairs;
    pairs.reserve(rows.size());
    for (const ProgressChart& row : rows)
        pairs.append({row.color, row.ratio});
    return pairs;
}

} // namespace kairu
