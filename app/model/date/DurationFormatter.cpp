/*
 * Writes seconds either as clock digits, built by hand in positional(), or as a phrase of up to
 * two units from ICU's MeasureFormat. The style given at construction picks the path in string().
 * Each shared formatter lives as long as the process and keeps the locale that was current at its
 * first use, so a later locale change does not reach it. The mutex guards the ICU object; the
 * clock path changes no shared state and takes no lock.
 */
#include "app/model/date/DurationFormatter.h"

#include "app/model/Localization.h"
#include "app/model/date/IcuSupport.h"

#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>

namespace kairu {

DurationFormatter::DurationFormatter(UnitsStyle style, bool remainingPhrase)
    : m_style(style), m_remainingPhrase(remainingPhrase)
{
    if (style == UnitsStyle::positional)
        return;
    UErrorCode status = U_ZERO_ERROR;
    m_measure = std::make_unique<icu::MeasureFormat>(
        icu_support::locale(), style == UnitsStyle::full ? UMEASFMT_WIDTH_WIDE : UMEASFMT_WIDTH_NARROW,
        status);
    // With m_measure null, string() returns an empty text for this formatter.
    if (U_FAILURE(status))
        m_measure.reset();
}

DurationFormatter::~DurationFormatter() = default;

DurationFormatter& DurationFormatter::readableFormatter()
{
    static const std::unique_ptr<DurationFormatter> f(new DurationFormatter(UnitsStyle::full, false));
    return *f;
}

DurationFormatter& DurationFormatter::abbreviatedFormatter()
{
    static const std::unique_ptr<DurationFormatter> f(new DurationFormatter(UnitsStyle::abbreviated, false));
    return *f;
}

DurationFormatter& DurationFormatter::remainingTimeFormatter()
{
    static const std::unique_ptr<DurationFormatter> f(new DurationFormatter(UnitsStyle::full, true));
    return *f;
}

DurationFormatter& DurationFormatter::clockFormatter()
{
    static const std::unique_ptr<DurationFormatter> f(new DurationFormatter(UnitsStyle::positional, false));
    return *f;
}

QString DurationFormatter::positional(qint64 seconds) const
{
    // The timeline formats on every scroll: plain digits, no allocation beyond the result.
    const bool negative = seconds < 0;
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose positive form
    // does not fit qint64.
    quint64 s = negative ? quint64(0) - quint64(seconds) : quint64(seconds);
    const quint64 hours = s / 3600;
    s %= 3600;
    // Large enough for every input: the hours of 2^63 seconds take 16 digits, plus a sign and six
    // more characters.
    char16_t buffer[32];
    int n = 0;
    char16_t hourDigits[24];
    int h = 0;
    quint64 rest = hours;
    do {
        hourDigits[h++] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        buffer[n++] = u'-';
    if (h == 1)
        buffer[n++] = u'0';
    while (h > 0)
        buffer[n++] = hourDigits[--h];
    buffer[n++] = u':';
    // s is below 3600 here. For an input of 3725 it is 125: 125 / 600 = 0 and 125 / 60 % 10 = 2
    // give "02", and the remaining 5 seconds give "05".
    buffer[n++] = char16_t(u'0' + s / 600);
    buffer[n++] = char16_t(u'0' + (s / 60) % 10);
    buffer[n++] = u':';
    buffer[n++] = char16_t(u'0' + (s % 60) / 10);
    buffer[n++] = char16_t(u'0' + s % 10);
    return QString(reinterpret_cast<const QChar*>(buffer), n);
}

QString DurationFormatter::string(qint64 seconds) const
{
    if (m_style == UnitsStyle::positional)
        return positional(seconds);
    if (!m_measure)
        return {};
    const bool negative = seconds < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(seconds) : quint64(seconds);
    const quint64 parts[] = {magnitude / 3600, (magnitude / 60) % 60, magnitude % 60};
    UErrorCode status = U_ZERO_ERROR;
    // Both start as zero seconds, so the first can be shown as it is when no unit gets filled in.
    icu::Measure measures[2] = {icu::Measure(0.0, icu::MeasureUnit::createSecond(status), status),
                                icu::Measure(0.0, icu::MeasureUnit::createSecond(status), status)};
    int count = 0;
    // The two largest units that are not zero; zero seconds when all are.
    for (int i = 0; i < 3 && count < 2; ++i) {
        // A skipped zero leaves room for a smaller unit: 3605 gives 1 hour and 5 seconds, while
        // 3725 stops at 2 minutes and drops its 5 seconds.
        if (parts[i] == 0)
            continue;
        icu::MeasureUnit* unit = i == 0   ? icu::MeasureUnit::createHour(status)
                                 : i == 1 ? icu::MeasureUnit::createMinute(status)
                                          : icu::MeasureUnit::createSecond(status);
        // The sign goes on the largest shown unit alone: -3725 is passed as -1 hour and 2 minutes.
        const double value = negative && count == 0 ? -double(parts[i]) : double(parts[i]);
        // The Measure takes ownership of the unit.
        measures[count++] = icu::Measure(value, unit, status);
    }
    if (count == 0)
        count = 1;
    icu::UnicodeString out;
    icu::FieldPosition position;
    {
        QMutexLocker lock(&m_mutex);
        m_measure->formatMeasures(measures, count, out, position, status);
    }
    if (U_FAILURE(status))
        return {};
    const QString text = icu_support::toQString(out);
    if (!m_remainingPhrase)
        return text;
    static const QString key = QStringLiteral("$duration_remaining %1");
    // Until the table has this phrase, the English one stands in rather than the bare key.
    return localizedString(key) == key ? text + QStringLiteral(" remaining") : localized(key, text);
}

} // namespace kairu
