#pragma once

#include "platform/codable/Json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

namespace kairu {

class Clock;

// The period kind of the statistics: a day, an ISO week, a calendar month, or a run of a custom number of
// days. Its period arithmetic works in calendar units of the local calendar, so a period keeps its clock time
// across daylight-saving changes.
class AnalyticsDateRange
{
public:
    enum class Kind { custom, daily, weekly, monthly };

    // The count is kept as given: it comes from routes and stored defaults and is written back unchanged.
    static AnalyticsDateRange custom(qint64 days) { return AnalyticsDateRange(Kind::custom, days); }
    static AnalyticsDateRange daily() { return AnalyticsDateRange(Kind::daily, 0); }
    static AnalyticsDateRange weekly() { return AnalyticsDateRange(Kind::weekly, 0); }
    static AnalyticsDateRange monthly() { return AnalyticsDateRange(Kind::monthly, 0); }

    // "Day", "Week", "Month", or "Custom" and a signed number after the last colon; any other text is
    // `daily`.
    static AnalyticsDateRange fromRawValue(QStringView text);

    // daily, weekly, monthly, custom(7).
    static const QList<AnalyticsDateRange>& allCases();

    Kind kind() const { return m_kind; }
    // The count as read; only meaningful for a custom range.
    qint64 days() const { return m_days; }
    // The days a custom period spans in the arithmetic: at least one, so no period is empty or runs
    // backwards, and at most a hundred years, so a step count times it never overflows.
    qint64 periodDays() const;

    QString rawValue() const;
    QString label() const;
    QString iconName() const;
    QString compactText() const;
    // Periods in one group of a pager's strip, and the index of the group's middle.
    int timeSlideShowCount() const;
    int middleCount() const;

    // The start of the period `i` steps after (negative: before) the one starting at `date`; `date` itself
    // for 0, and now when the calendar has no such date.
    QDateTime iterator(const QDateTime& date, qint64 i, const Clock& clock) const;

    // The main pager's window around `date` (two periods either side), and its extensions in front of a first
    // date and behind a last date.
    QList<QDateTime> itemsInit(const QDateTime& date, const Clock& clock) const;
    QList<QDateTime> prependItems(const QDateTime& date, const Clock& clock) const;
    QList<QDateTime> appendItems(const QDateTime& date, const Clock& clock) const;

    // The strip's five groups of `timeSlideShowCount` periods around `date`, and two more groups in front of
    // a first date or behind a last date.
    QList<QList<QDateTime>> convenienceItemsInit(const QDateTime& date, const Clock& clock) const;
    QList<QList<QDateTime>> prependConvenienceItems(const QDateTime& date, const Clock& clock) const;
    QList<QList<QDateTime>> appendConvenienceItems(const QDateTime& date, const Clock& clock) const;

    friend bool operator==(const AnalyticsDateRange& a, const AnalyticsDateRange& b)
    {
        return a.rawValue() == b.rawValue();
    }
    friend size_t qHash(const AnalyticsDateRange& range, size_t seed = 0)
    {
        return qHash(range.rawValue(), seed);
    }

private:
    AnalyticsDateRange(Kind kind, qint64 days) : m_kind(kind), m_days(days) {}

    // `date` moved by `steps` periods, or nothing when the calendar has no such date.
    std::optional<QDateTime> advanced(const QDateTime& date, qint64 steps) const;
    QList<QDateTime> steps(const QDateTime& date, qint64 from, qint64 to, const Clock& clock) const;

    Kind m_kind;
    qint64 m_days;
};

// Labels shown for a kind, for header menus that show either a short text or an icon.
inline QString iconName(const AnalyticsDateRange& range)
{
    return range.iconName();
}
inline QString compactText(const AnalyticsDateRange& range)
{
    return range.compactText();
}

// One JSON string, the raw text; decoding never fails on a string, since every text names a kind.
template <> struct JsonCoder<AnalyticsDateRange>
{
    static JsonResult<QJsonValue> encode(const AnalyticsDateRange& v, const CodingContext&)
    {
        return QJsonValue(v.rawValue());
    }
    static JsonResult<AnalyticsDateRange> decode(const QJsonValue& json, const CodingContext& context)
    {
        return decodeJson<QString>(json, context).map([](const QString& text) {
            return AnalyticsDateRange::fromRawValue(text);
        });
    }
};

} // namespace kairu
