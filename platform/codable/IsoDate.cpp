/*
 * Converts between QDateTime and a fixed twenty-character UTC text, placing and reading digits by
 * position. Writing moves the date to UTC first; reading checks the separators, then the digits,
 * then whether such a day and time exist. encodedDate has to match a write followed by a read, so
 * a change to the format or to the accepted years touches all three functions.
 */
#include "platform/codable/IsoDate.h"



namespace kairu::json {

namespace {

// Fills from the right, so small values get leading zeros: 7 with width 2 gives "07".
void putDigits(char16_t* out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
}

// Takes ASCII digits only. The caller must have checked the length, and on failure value may hold
// a partial number.
bool readDigits(QStringView text, qsizetype from, int width, int& value)
{
    value = 0;
    for (int i = 0; i < width; ++i) {
        const QChar c = text[from + i];
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return true;
}

} // namespace

QString encodeDate(const QDateTime& date)
{
    const QDateTime utc = date.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    if (d.year() < 0 || d.year() > 9999)
        return utc.toString(Qt::ISODate);
    // The string starts uninitialised, so all 20 positions must be written below.
    QString out(20, Qt::Uninitialized);
    auto* p = reinterpret_cast<char16_t*>(out.data());
    putDigits(p, d.year(), 4);
    p[4] = u'-';
    putDigits(p + 5, d.month(), 2);
    p[7] = u'-';
    putDigits(p + 8, d.day(), 2);
    p[10] = u'T';
    putDigits(p + 11, t.hour(), 2);
    p[13] = u':';
    putDigits(p + 14, t.minute(), 2);
    p[16] = u':';
    putDigits(p + 17, t.second(), 2);
    p[19] = u'Z';
    return out;
}

std::optional<QDateTime> decodeDate(QStringView text)
{
    // The length is tested first, which keeps the fixed indexes here and in readDigits inside the
    // text.
    if (text.size() != 20 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' ||
        text[16] != u':' || text[19] != u'Z')
        return std::nullopt;
    int y, mo, d, h, mi, s;
    if (!readDigits(text, 0, 4, y) || !readDigits(text, 5, 2, mo) || !readDigits(text, 8, 2, d) ||
        !readDigits(text, 11, 2, h) || !readDigits(text, 14, 2, mi) || !readDigits(text, 17, 2, s))
        return std::nullopt;
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    // Digits alone do not make a date: 2024-02-30 gets this far and is refused here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

std::optional<QDateTime> encodedDate(const QDateTime& date)
{
    if (!date.isValid())
        return std::nullopt;
    const QDateTime utc = date.toUTC();
    const QDate d = utc.date();
    // Other years are written in Qt's own form, which decodeDate refuses.
    if (d.year() < 1 || d.year() > 9999)
        return std::nullopt;
    const QTime t = utc.time();
    // Rebuilding the time from its parts drops the milliseconds: 09:30:00.750 becomes 09:30:00.
    return QDateTime(d, QTime(t.hour(), t.minute(), t.second()), Qt::UTC);
}

} // namespace kairu::json
