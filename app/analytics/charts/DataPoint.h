#pragma once

#include <QHashFunctions>
#include <QString>

namespace kairu {

// One labelled value of a bar chart.
struct DataPoint
{
    QString label;
    double value = 0;

    friend bool operator==(const DataPoint&, const DataPoint&) = default;
};

// A point with its bar's height as a fraction of the plot height.
struct NormalizedDataPoint
{
    DataPoint dataPoint;
    double scale = 0;

    friend bool operator==(const NormalizedDataPoint&, const NormalizedDataPoint&) = default;
};

size_t qHash(const DataPoint& point, size_t seed = 0);
size_t qHash(const NormalizedDataPoint& point, size_t seed = 0);

} // namespace kairu
