#include "app/analytics/types/AnalyticsDateRange.h"

#include "app/model/Localization.h"
#include "app/model/date/DateHelpers.h"
#include "platform/time/Clock.h"

#include <limits>

namespace kairu {

namespace {

constexpr qint64 kLongestCustomPeriod = 36'600; // a hundred years of days

// An optional sign, then decimal digits, within the signed 64-bit range.
std::optional<qint64> signedInteger(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // Accumulated on the negative side, which holds one value more.
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (qMulOverflow(value, qint64(10), &value) ||
            qSubOverflow(value, qint64(c.unicode() - u'0'), &value))
            return std::nullopt;
    }
    if (negative)
        return value;
    if (value == std::numeric_limits<qint64>::min())
        return std::nullopt;
    return -value;
}

} // namespace

AnalyticsDateRange AnalyticsDateRange::fromRawValue(QStringView text)
{
    if (text == u"Day")
        return daily();
    if (text == u"Week")
        return weekly();
    if (text == u"Month")
        return monthly();
    const auto pieces = text.split(u':', Qt::SkipEmptyParts);
    if (pieces.isEmpty() || pieces.first() != u"Custom")
        return daily();
    if (const auto days = signedInteger(pieces.last()))
        return custom(*days);
    return daily();
}

const QList<AnalyticsDateRange>& AnalyticsDateRange::allCases()
{
    static const QList<AnalyticsDateRange> cases{daily(), weekly(), monthly(), custom(7)};
    return cases;
}

qint64 AnalyticsDateRange::periodDays() const
{
    switch (m_kind) {
    case Kind::daily:
        return 1;
    case Kind::weekly:
        return 7;
    case Kind::monthly:
        break;
    case Kind::custom:
        return std::clamp(m_days, qint64(1), kLongestCustomPeriod);
    }
    return 0;
}

QString AnalyticsDateRange::rawValue() const
{
    switch (m_kind) {
    case Kind::daily:
        return QStringLiteral("Day");
    case Kind::weekly:
        return QStringLiteral("Week");
    case Kind::monthly:
        return QStringLiteral("Month");
    case Kind::custom:
        break;
    }
    return QStringLiteral("Custom:") + QString::number(m_days);
}

QString AnalyticsDateRange::label() const
{
    switch (m_kind) {
    case Kind::daily:
        return QStringLiteral("$day");
    case Kind::weekly:
        return QStringLiteral("$week");
    case Kind::monthly:
        return QStringLiteral("$month");
    case Kind::custom:
        break;
    }
    return QStringLiteral("$custom");
}

QString AnalyticsDateRange::iconName() const
{
    switch (m_kind) {
    case Kind::daily:
        return QStringLiteral("01.square.fill");
    case Kind::weekly:
        return QStringLiteral("07.square.fill");
    case Kind::monthly:
        return QStringLiteral("30.square.fill");
    case Kind::custom:
        break;
    }
    return {};
}

QString AnalyticsDateRange::compactText() const
{
    return localizedString(label()).toUpper();
}

int AnalyticsDateRange::timeSlideShowCount() const
{
    return m_kind == Kind::daily ? 7 : 5;
}

int AnalyticsDateRange::middleCount() const
{
    return m_kind == Kind::daily ? 3 : 2;
}

std::optional<QDateTime> AnalyticsDateRange::advanced(const QDateTime& date, qint64 steps) const
{
    const QDateTime local = date.toLocalTime();
    QDate day = local.date();
    if (m_kind == Kind::monthly) {
        if (steps < std::numeric_limits<int>::min() || steps > std::numeric_limits<int>::max())
            return std::nullopt;
        day = day.addMonths(int(steps));
    } else {
        qint64 days = 0;
        if (qMulOverflow(steps, periodDays(), &days))
            return std::nullopt;
        day = day.addDays(days);
    }
    // Beyond this the local time zone has no rules and an instant no 64-bit form.
    if (!day.isValid() || day.year() < -100'000 || day.year() > 100'000)
        return std::nullopt;
    const QDateTime result = localDateTime(day, local.time());
    if (!result.isValid())
        return std::nullopt;
    return result;
}

QDateTime AnalyticsDateRange::iterator(const QDateTime& date, qint64 i, const Clock& clock) const
{
    if (i == 0)
        return date;
    return advanced(date, i).value_or(clock.now());
}

QList<QDateTime> AnalyticsDateRange::steps(const QDateTime& date, qint64 from, qint64 to,
                                           const Clock& clock) const
{
    QList<QDateTime> dates;
    dates.reserve(to - from + 1);
    for (qint64 i = from; i <= to; ++i)
        dates.append(iterator(date, i, clock));
    return dates;
}

QList<QDateTime> AnalyticsDateRange::itemsInit(const QDateTime& date, const Clock& clock) const
{
    return steps(date, -2, 2, clock);
}

QList<QDateTime> AnalyticsDateRange::prependItems(const QDateTime& date, const Clock& clock) const
{
    return steps(date, -2, -1, clock);
}

QList<QDateTime> AnalyticsDateRange::appendItems(const QDateTime& date, const Clock& clock) const
{
    return steps(date, 1, 2, clock);
}

QList<QList<QDateTime>> AnalyticsDateRange::convenienceItemsInit(const QDateTime& date,
                                                                 const Clock& clock) const
{
    std::optional<QDateTime> base;
    switch (m_kind) {
    case Kind::daily: {
        int weekYear = 0;
        const QDate day = date.toLocalTime().date();
        const int week = day.weekNumber(&weekYear);
        if (day.isValid())
            base = getFirstDateOfWeek(weekYear, week);
        break;
    }
    case Kind::weekly:
    case Kind::monthly:
    case Kind::custom:
        base = advanced(date, -2);
        break;
    }
    const QDateTime b = base.value_or(clock.now());
    const int m = timeSlideShowCount();
    QList<QList<QDateTime>> groups;
    for (int k = -2; k <= 2; ++k)
        groups.append(steps(b, qint64(k) * m, qint64(k) * m + m - 1, clock));
    return groups;
}

QList<QList<QDateTime>> AnalyticsDateRange::prependConvenienceItems(const QDateTime& date,
                                                                    const Clock& clock) const
{
    const int m = timeSlideShowCount();
    return {steps(date, -2 * m, -m - 1, clock), steps(date, -m, -1, clock)};
}

QList<QList<QDateTime>> AnalyticsDateRange::appendConvenienceItems(const QDateTime& date,
                                                                   const Clock& clock) const
{
    const int m = timeSlideShowCount();
    return {steps(date, 1, m, clock), steps(date, m + 1, 2 * m, clock)};
}

} // namespace kairu
