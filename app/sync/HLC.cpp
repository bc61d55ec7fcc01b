#include "app/sync/HLC.h"

#include <array>

namespace kairu {

namespace {

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil_from_days).
void civilFromDays(qint64 days, qint64& year, int& month, int& day)
{
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthIndex = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

void putDigits(std::array<char16_t, 14>& out, int at, qint64 value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[std::size_t(at + i)] = char16_t(u'0' + value % 10);
        value /= 10;
    }
}

} // namespace

HLC HLC::at(const QDateTime& now, qint64 seq, QString actorId)
{
    return HLC{hlcTimeStamp(now), seq, std::move(actorId)};
}

// Made by hand rather than by a date formatter: ids are made on hot paths, and the text must not depend on
// the locale or the calendar of the user.
QString hlcTimeStamp(const QDateTime& date)
{
    return date.isValid() ? hlcTimeStamp(date.toMSecsSinceEpoch()) : QString();
}

QString hlcTimeStamp(qint64 msecs)
{
    qint64 seconds = msecs / 1000;
    if (msecs % 1000 < 0)
        --seconds;
    qint64 days = seconds / 86400;
    qint64 secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    qint64 year = 0;
    int month = 0;
    int day = 0;
    civilFromDays(days, year, month, day);
    if (year < 1 || year > 9999)
        return {};
    std::array<char16_t, 14> text{};
    putDigits(text, 0, year, 4);
    putDigits(text, 4, month, 2);
    putDigits(text, 6, day, 2);
    putDigits(text, 8, secondOfDay / 3600, 2);
    putDigits(text, 10, secondOfDay / 60 % 60, 2);
    putDigits(text, 12, secondOfDay % 60, 2);
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

bool hlcBefore(const HLC& a, const HLC& b)
{
    if (a.ts != b.ts)
        return a.ts < b.ts;
    return a.seq < b.seq;
}

} // namespace kairu
