#include "app/analytics/charts/StackedBarChartData.h"

#include "app/model/date/ConvertSecondToHHMM.h"
#include "app/model/project/Project.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kairu {

namespace {

constexpr double gap = 0.0001; // between two bands, so each band is solid
constexpr qint64 hour = 3600;

// A value as the chart reads it: 0 where it is missing or not finite.
double valueAt(const Series& series, qsizetype index)
{
    if (index >= series.data.size())
        return 0;
    const double v = series.data[index];
    return std::isfinite(v) ? v : 0;
}

// Truncated toward zero, held to 64 bits.
qint64 wholeSeconds(double v)
{
    if (!std::isfinite(v))
        return 0;
    constexpr double limit = 9223372036854774784.0; // the largest double below 2^63
    return qint64(std::clamp(v, -limit, limit));
}

qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

qsizetype positions(const QList<Series>& series)
{
    return series.isEmpty() ? 0 : series.first().data.size();
}

// The whole-second totals per position (one entry without series), and the mean of the positive ones.
double positiveAverage(const QList<Series>& series, bool includeRest)
{
    QList<qint64> totals(std::max<qsizetype>(positions(series), 1), 0);
    for (const Series& s : series) {
        if (!includeRest && s.title == REST_KEY)
            continue;
        for (qsizetype i = 0; i < totals.size(); ++i)
            totals[i] = saturatingAdd(totals[i], wholeSeconds(valueAt(s, i)));
    }
    double sum = 0;
    qint64 count = 0;
    for (const qint64 t : totals)
        if (t > 0) {
            sum += double(t);
            ++count;
        }
    return count == 0 ? 0 : sum / double(count);
}

QString durationText(double seconds)
{
    return convertSecondToHHMM(seconds, true, false, true);
}

QList<GradientStop> gradientAt(const QList<Series>& series, qsizetype index, double total)
{
    QList<GradientStop> stops;
    double b = 0;
    for (const Series& s : series) {
        const double v = valueAt(s, index);
        if (!(v > 0))
            continue;
        const ui::NamedColor color = s.color.value_or(DSHighlight().withOpacity(0.01));
        stops.append({color, b});
        const double e = std::min(b + v / total + gap, 1.0);
        stops.append({color, e});
        b = std::min(e + gap, 1.0);
    }
    return stops;
}

} // namespace

StackedBarChartData::StackedBarChartData(const QList<Series>& series, double minValue,
                                         std::optional<double> maxValue, StackedBarChartStyle style,
                                         bool renderYLabel, bool renderBarLabel)
    : m_average(positiveAverage(series, true)), m_minVal(minValue), m_style(std::move(style)),
      m_renderYLabel(renderYLabel), m_renderBarLabel(renderBarLabel)
{
    const QList<double> totals = sumOfXAxis(series);
    const double base =
        totals.isEmpty() ? maxValue.value_or(1) : *std::max_element(totals.cbegin(), totals.cend());
    const qint64 hours = wholeSeconds(base) / hour;
    m_maxVal = double(hours >= std::numeric_limits<qint64>::max() / hour ? hours * hour : (hours + 1) * hour);
    const QList<double> scales = scaledXAxis(totals, m_maxVal, minValue);
    m_normalizedData.reserve(scales.size());
    for (qsizetype i = 0; i < scales.size(); ++i)
        m_normalizedData.append(
            {int(i), gradientAt(series, i, totals[i]), durationText(totals[i]), scales[i]});
}

double StackedBarChartData::fractionalHeight() const
{
    const double ratio = m_average / m_maxVal;
    return std::isnormal(ratio) ? ratio : 0;
}

QList<StackedBarChartData::Guide> StackedBarChartData::guides() const
{
    if (!m_renderYLabel)
        return {};
    const double ratio = fractionalHeight();
    QList<Guide> kept;
    for (int n = 0; n <= 4; ++n) {
        const double at = n * 0.25;
        if (at > ratio - 0.15 && at < ratio + 0.15)
            continue;
        kept.append({n, durationText(m_maxVal * at), n == 0 || n == 4 ? 0.0 : 1.0});
    }
    return kept;
}

double StackedBarChartData::cornerRadius(double width) const
{
    if (m_normalizedData.isEmpty())
        return width > 0 ? 4 : 2;
    return std::clamp(width / double(m_normalizedData.size()) * 0.25, 2.0, 4.0);
}

QList<double> StackedBarChartData::sumOfXAxis(const QList<Series>& series)
{
    QList<double> totals(positions(series), 0);
    for (const Series& s : series)
        for (qsizetype i = 0; i < totals.size(); ++i)
            totals[i] += valueAt(s, i);
    return totals;
}

QList<double> StackedBarChartData::scaledXAxis(const QList<double>& sum, std::optional<double> maxValue,
                                               std::optional<double> minValue)
{
    if (sum.isEmpty())
        return {};
    const auto [smallest, largest] = std::minmax_element(sum.cbegin(), sum.cend());
    const double upper = maxValue.value_or(*largest);
    const double lower = minValue.value_or(*smallest);
    const double range = upper - lower == 0 ? 1 : upper - lower;
    QList<double> scaled;
    scaled.reserve(sum.size());
    for (const double v : sum)
        scaled.append((v - lower) / range);
    return scaled;
}

double getSecondPerDayAverageFromSeries(const QList<Series>& series, bool includeRest)
{
    return positiveAverage(series, includeRest);
}

} // namespace kairu
