#pragma once

#include "app/analytics/charts/BarData.h"
#include "app/analytics/charts/StackedBarChartStyle.h"
#include "app/analytics/types/Series.h"

#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// A stacked bar chart's figures, worked out once when its series arrive so drawing only lays them out: one
// bar per x position of the first series, the average of the positive whole-second totals, and the axis top,
// the next whole hour strictly above the largest total. Values that are not finite count as 0, truncations
// beyond 64 bits are clamped, and a series reads 0 where it is shorter than the first (its extra values are
// ignored).
class StackedBarChartData
{
public:
    // One guide of the y axis at n quarters of the axis top, with its duration label; the bottom and top
    // guides show only their labels.
    struct Guide
    {
        int n = 0;
        QString label;
        double lineOpacity = 0;

        friend bool operator==(const Guide&, const Guide&) = default;
    };

    StackedBarChartData(const QList<Series>& series, double minValue, std::optional<double> maxValue,
                        StackedBarChartStyle style = {}, bool renderYLabel = true,
                        bool renderBarLabel = true);

    const QList<BarData>& normalizedData() const { return m_normalizedData; }
    double average() const { return m_average; }
    double maxVal() const { return m_maxVal; }
    double minVal() const { return m_minVal; }
    const StackedBarChartStyle& style() const { return m_style; }
    bool renderYLabel() const { return m_renderYLabel; }
    bool renderBarLabel() const { return m_renderBarLabel; }

    // The average's height as a fraction of the axis top; 0 when that is zero, subnormal or not finite.
    double fractionalHeight() const;
    // The guides kept: none within 0.15 of the average's height crowds its line. Empty without the y axis.
    QList<Guide> guides() const;
    // The texts above the bars show only for seven bars or fewer.
    bool showsBarTexts() const { return m_renderBarLabel && m_normalizedData.size() <= 7; }
    // The bars' corner radius for a plot `width` wide: a quarter of a bar's share, held to 2 … 4.
    double cornerRadius(double width) const;

    // The per-position totals of the series, as doubles.
    static QList<double> sumOfXAxis(const QList<Series>& series);
    // Each total mapped between the bounds (the list's own largest and smallest where absent); a zero range
    // counts as 1.
    static QList<double> scaledXAxis(const QList<double>& sum, std::optional<double> maxValue,
                                     std::optional<double> minValue);

private:
    QList<BarData> m_normalizedData;
    double m_average = 0;
    double m_maxVal = 0;
    double m_minVal = 0;
    StackedBarChartStyle m_style;
    bool m_renderYLabel = true;
    bool m_renderBarLabel = true;
};

// The mean seconds per x position over the positions with any whole second of time; the break series (titled
// "REST_KEY_SESSION") counts only with `includeRest`.
double getSecondPerDayAverageFromSeries(const QList<Series>& series, bool includeRest);

} // namespace kairu
