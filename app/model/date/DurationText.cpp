/*
 * Turns plain numbers into short display texts. Durations given as double are cut to whole seconds
 * first and then take the same path as integers, through the shared DurationFormatter objects.
 * Short counts use number formats kept here, one per locale name behind a mutex, so they follow a
 * change of the default locale.
 */
#include "app/model/date/DurationText.h"

#include "app/model/date/DateFormatter.h"
#include "app/model/date/DurationFormatter.h"
#include "app/model/date/IcuSupport.h"

#include <QHash>
#include <QLocale>
#include <QMutex>
#include <cmath>
#include <unicode/numfmt.h>

namespace kairu {

namespace {

// Fraction dropped; 0 for what has no 64-bit integer form.
qint64 wholeSeconds(double seconds)
{
    // Converting a double outside the 64-bit range is undefined in C++, so the range is tested
    // before the cast.
    if (!std::isfinite(seconds) || seconds >= 9223372036854775808.0 || seconds < -9223372036854775808.0)
        return 0;
    return qint64(seconds);
}

} // namespace

QString clockString(qint64 seconds)
{
    QString text = DurationFormatter::clockFormatter().string(seconds);
    // A minus sign stays in front: "-00:01:05" becomes "-01:05". Minutes keep both digits, so 5
    // seconds read "00:05".
    const qsizetype at = text.startsWith(u'-') ? 1 : 0;
    if (QStringView(text).mid(at).startsWith(u"00:"))
        text.remove(at, 3);
    return text;
}

QString clockString(double seconds)
{
    return clockString(wholeSeconds(seconds));
}

QString readableString(qint64 seconds)
{
    return DurationFormatter::readableFormatter().string(seconds);
}

QString readableString(double seconds)
{
    return readableString(wholeSeconds(seconds));
}

QString secondRemainingString(qint64 seconds)
{
    return DurationFormatter::remainingTimeFormatter().string(seconds);
}

QString secondRemainingString(double seconds)
{
    return secondRemainingString(wholeSeconds(seconds));
}

QString formatUsingAbbrevation(qint64 number)
{
    struct Row
    {
        double threshold;
        double divisor;
        const char* suffix;
    };
    // Millions and billions start at a tenth of their divisor.
    static constexpr Row rows[] = {{1e8, 1e9, "B"}, {1e5, 1e6, "M"}, {1e3, 1e3, "K"}, {0, 1, ""}};
    const double magnitude = std::fabs(double(number));
    const Row* row = &rows[3];
    for (const Row& r : rows) {
        // The rows run from large to small and the first match wins, so 300 000 becomes 0.3M. The
        // last row's threshold of 0 takes whatever is left.
        if (magnitude >= r.threshold) {
            row = &r;
            break;
        }
    }

    static QMutex mutex;
    static QHash<QString, std::shared_ptr<icu::NumberFormat>> formats; // one per locale
    const QLocale current;
    QMutexLocker lock(&mutex);
    // This refers to the entry inside the hash, so the lock has to be held until formatting is
    // done.
    std::shared_ptr<icu::NumberFormat>& format = formats[current.name()];
    if (!format) {
        UErrorCode status = U_ZERO_ERROR;
        format.reset(icu::NumberFormat::createInstance(icu_support::locale(current), status));
        if (U_FAILURE(status) || !format)
            return QString::number(double(number) / row->divisor) + QLatin1StringView(row->suffix);
        format->setGroupingUsed(false);
        format->setMinimumIntegerDigits(1);
        format->setMinimumFractionDigits(0);
        format->setMaximumFractionDigits(1);
    }
    icu::UnicodeString out;
    format->format(double(number) / row->divisor, out);
    return icu_support::toQString(out) + QLatin1StringView(row->suffix);
}

double rounded(double value, int places)
{
    const double factor = std::pow(10.0, places);
    // A negative `places` rounds left of the point: 1234 with -2 gives 1200.
    return std::round(value * factor) / factor;
}

bool is24Hour()
{
    const QString pattern = DateFormatter::patternFromTemplate(QStringLiteral("j"));
    bool quoted = false;
    for (QChar c : pattern) {
        // Quoted letters are literal text, not the AM/PM field. A doubled quote flips the flag
        // twice and so changes nothing.
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'a')
            return false;
    }
    return true;
}

} // namespace kairu
