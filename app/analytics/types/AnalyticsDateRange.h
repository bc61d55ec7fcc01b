#pragma once

#include <QString>
#include <optional>

namespace kairu {

// The period kind of the analytics report: a day, a week, a month, or a custom number of days.
class AnalyticsDateRange
{
public:
    enum class Kind { custom, daily, weekly, monthly };

    static AnalyticsDateRange custom(int days) { return AnalyticsDateRange(Kind::custom, days); }
    static AnalyticsDateRange daily() { return AnalyticsDateRange(Kind::daily, 0); }
    static AnalyticsDateRange weekly() { return AnalyticsDateRange(Kind::weekly, 0); }
    static AnalyticsDateRange monthly() { return AnalyticsDateRange(Kind::monthly, 0); }

    // "Day", "Week", "Month" or "Custom:" and the number of days.
    static std::optional<AnalyticsDateRange> fromRawValue(const QString& text);

    Kind kind() const { return m_kind; }
    // Only meaningful for a custom range.
    int days() const { return m_days; }
    QString rawValue() const;

    friend bool operator==(const AnalyticsDateRange& a, const AnalyticsDateRange& b)
    {
        return a.rawValue() == b.rawValue();
    }

private:
    AnalyticsDateRange(Kind kind, int days) : m_kind(kind), m_days(days) {}

    Kind m_kind;
    int m_days;
};

} // namespace kairu
