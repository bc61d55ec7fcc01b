#pragma once

#include "app/analytics/charts/DataPoint.h"

#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// A plain bar chart's values, drawn left to right, and the bounds its bars are scaled between: the value
// at the baseline and the one at the full plot height, each the data's own where absent.
class BarChartData
{
public:
    explicit BarChartData(QList<DataPoint> data, std::optional<double> minValue = std::nullopt,
                          std::optional<double> maxValue = std::nullopt);

    const QList<DataPoint>& data() const { return m_data; }
    std::optional<double> minValue() const { return m_minValue; }
    std::optional<double> maxValue() const { return m_maxValue; }

    // One per point, in order. Equal bounds count as a range of 1, so every bar then lies on the baseline;
    // values outside the bounds give scales below 0 or above 1. Equal points may repeat: the chart tells
    // its bars apart by position.
    QList<NormalizedDataPoint> normalizedData() const;

    // A value as the chart prints it: the shortest decimal that reads back the same, always with a digit
    // after the point ("3.0"); exponent form below 0.0001 and from 2^53 on ("1e-05", "1e+16").
    static QString valueText(double value);

private:
    QList<DataPoint> m_data;
    std::optional<double> m_minValue;
    std::optional<double> m_maxValue;
};

} // namespace kairu
