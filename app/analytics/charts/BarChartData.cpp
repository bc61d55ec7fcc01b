/*
 * Pairs data points with their scaled heights and writes values as text. Scaling is left to
 * `StackedBarChartData::scaledXAxis`, while the text rules are worked out here.
 */
#include "app/analytics/charts/BarChartData.h"

#include "app/analytics/charts/StackedBarChartData.h"

#include <QLocale>
#include <cmath>

namespace kairu {

BarChartData::BarChartData(QList<DataPoint> data, std::optional<double> minValue,
                           std::optional<double> maxValue)
    : m_data(std::move(data)), m_minValue(minValue), m_maxValue(maxValue)
{
}

QList<NormalizedDataPoint> BarChartData::normalizedData() const
{
    QList<double> values;
    values.reserve(m_data.size());
    for (const DataPoint& point : m_data)
        values.append(point.value);
    // The maximum goes in before the minimum, the reverse of this class's constructor. The loop
    // below reads points and scales by the same index, so it needs one scale per value.
    const QList<double> scales = StackedBarChartData::scaledXAxis(values, m_maxValue, m_minValue);
    QList<NormalizedDataPoint> normalized;
    normalized.reserve(m_data.size());
    for (qsizetype i = 0; i < m_data.size(); ++i)
        normalized.append({m_data[i], scales[i]});
    return normalized;
}

QString BarChartData::valueText(double value)
{
    // NaN fails both range tests below and would otherwise end up with ".0" behind it.
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    constexpr double exponentFrom = 9007199254740992.0; // 2^53: past it not every whole number is held
    const double magnitude = std::abs(value);
    // Zero is kept out of the small-number test, or it would print in exponent form instead of as
    // "0.0".
    if (magnitude != 0 && (magnitude < 0.0001 || magnitude >= exponentFrom))
        return QString::number(value, 'e', QLocale::FloatingPointShortest);
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    // -0.0 prints its sign, as the number's own text does.
    if (value == 0 && std::signbit(value) && !text.startsWith(u'-'))
        text.prepend(u'-');
    return text;
}

} // namespace kairu
