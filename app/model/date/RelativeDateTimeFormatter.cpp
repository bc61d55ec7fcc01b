/*
 * Words the signed distance between two instants as a count of one unit, through a shared ICU
 * formatter used under a lock. The distance in seconds picks the unit; years and months are then
 * counted from local calendar dates, the smaller units from elapsed seconds. A null formatter, an
 * invalid date or an ICU error gives an empty text.
 */
#include "app/model/date/RelativeDateTimeFormatter.h"

#include "app/model/date/IcuSupport.h"

#include <unicode/reldatefmt.h>

namespace kairu {

RelativeDateTimeFormatter::RelativeDateTimeFormatter()
{
    UErrorCode status = U_ZERO_ERROR;
    m_format = std::make_unique<icu::RelativeDateTimeFormatter>(icu_support::locale(), status);
    if (U_FAILURE(status))
        m_format.reset();
}

RelativeDateTimeFormatter::~RelativeDateTimeFormatter() = default;

RelativeDateTimeFormatter& RelativeDateTimeFormatter::shared()
{
    static const std::unique_ptr<RelativeDateTimeFormatter> formatter(new RelativeDateTimeFormatter());
    return *formatter;
}

QString RelativeDateTimeFormatter::localizedString(const QDateTime& date, const QDateTime& relativeTo) const
{
    if (!m_format || !date.isValid() || !relativeTo.isValid())
        return {};
    // Positive when `date` lies after `relativeTo`; the sign carries through to the count and so
    // chooses future or past wording.
    const qint64 seconds = relativeTo.secsTo(date);
    const QDate from = relativeTo.toLocalTime().date();
    const QDate to = date.toLocalTime().date();
    // Month borders between the two local dates, the day ignored: 20 November to 5 January gives 1
    // * 12 + (1 - 11) = 2.
    const qint64 months = (qint64(to.year()) - from.year()) * 12 + (to.month() - from.month());
    const qint64 magnitude = std::abs(seconds);
    double value = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    if (magnitude >= 365 * 86400) {
        value = double(months / 12);
        unit = UDAT_REL_UNIT_YEAR;
    } else if (magnitude >= 30 * 86400 && months != 0) {
        // 30 days can pass inside one month: 1 to 31 January crosses no border, so it goes on to
        // the next branch and counts as 4 weeks, not 0 months.
        value = double(months);
        unit = UDAT_REL_UNIT_MONTH;
    } else if (magnitude >= 7 * 86400) {
        // Integer division cuts toward zero on both sides: 10 days ago gives -1 week, not -2.
        value = double(seconds / (7 * 86400));
        unit = UDAT_REL_UNIT_WEEK;
    } else if (magnitude >= 86400) {
        value = double(seconds / 86400);
        unit = UDAT_REL_UNIT_DAY;
    } else if (magnitude >= 3600) {
        value = double(seconds / 3600);
        unit = UDAT_REL_UNIT_HOUR;
    } else if (magnitude >= 60) {
        value = double(seconds / 60);
        unit = UDAT_REL_UNIT_MINUTE;
    } else {
        value = double(seconds);
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out;
    QMutexLocker lock(&m_mutex);
    m_format->formatNumeric(value, unit, out, status);
    return U_FAILURE(status) ? QString() : icu_support::toQString(out);
}

} // namespace kairu
