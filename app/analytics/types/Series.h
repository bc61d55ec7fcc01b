#pragma once

#include "platform/color/NamedColor.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// One stacked-bar series of a period: seconds per day from its first day, titled with the category (or
// "REST_KEY_SESSION" for breaks, which the charts tell apart by that title alone). The colour keeps both
// appearances so a chart resolves it when it paints.
struct Series
{
    QList<double> data;
    QString title;
    std::optional<ui::NamedColor> color;

    friend bool operator==(const Series&, const Series&) = default;
    friend size_t qHash(const Series& series, size_t seed = 0)
    {
        QtPrivate::QHashCombine combine;
        seed = combine(seed, qHashRange(series.data.cbegin(), series.data.cend()));
        seed = combine(seed, series.title);
        seed = combine(seed, series.color.has_value());
        if (series.color) {
            seed = combine(seed, series.color->light.rgba64().toArgb32());
            seed = combine(seed, series.color->dark.rgba64().toArgb32());
        }
        return seed;
    }
};

// A series beside its copy scaled for a chart; the charts build it, the statistics never do.
struct NormalizedSeries
{
    Series originalSeries;
    Series normalizedSeries;

    friend bool operator==(const NormalizedSeries&, const NormalizedSeries&) = default;
    friend size_t qHash(const NormalizedSeries& series, size_t seed = 0)
    {
        return qHashMulti(seed, series.originalSeries, series.normalizedSeries);
    }
};

} // namespace kairu
