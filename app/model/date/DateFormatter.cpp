/*
 * Formats dates through ICU behind a set of shared, named formatters. Each is built on first use
 * from a fixed pattern, from a skeleton that ICU arranges for the locale, or from one of ICU's
 * predefined styles, and takes its locale and time zone at that moment. The accessors hand out the
 * shared object itself, so setDateFormat on it affects every user of that accessor; take a copy()
 * to change a pattern privately. A formatter whose ICU format could not be made still exists and
 * yields empty strings.
 */
#include "app/model/date/DateFormatter.h"

#include "app/model/date/IcuSupport.h"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>

namespace kairu {

using namespace icu_support;

DateFormatter::DateFormatter(std::unique_ptr<icu::DateFormat> format) : m_format(std::move(format)) {}

DateFormatter::~DateFormatter() = default;

QString DateFormatter::string(const QDateTime& date) const
{
    if (!m_format || !date.isValid())
        return {};
    icu::UnicodeString out;
    // Keeps setDateFormat on another thread from changing the pattern while it is being used.
    QMutexLocker lock(&m_mutex);
    m_format->format(toUDate(date), out);
    return toQString(out);
}

QString DateFormatter::dateFormat() const
{
    QMutexLocker lock(&m_mutex);
    // Only SimpleDateFormat has a pattern. ICU's relative format is another class, so
    // compactRelative reports an empty pattern here and ignores setDateFormat.
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(m_format.get());
    if (!simple)
        return {};
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return toQString(pattern);
}

void DateFormatter::setDateFormat(const QString& pattern)
{
    QMutexLocker lock(&m_mutex);
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(m_format.get()))
        simple->applyPattern(toUnicode(pattern));
}

std::unique_ptr<DateFormatter> DateFormatter::copy() const
{
    // Held while cloning, so the pattern cannot change halfway. The copy gets its own format and
    // its own mutex; a missing format is copied as missing.
    QMutexLocker lock(&m_mutex);
    return std::unique_ptr<DateFormatter>(
        new DateFormatter(std::unique_ptr<icu::DateFormat>(m_format ? m_format->clone() : nullptr)));
}

DateFormatter* DateFormatter::withPattern(const char* pattern, bool posix, bool utc)
{
    UErrorCode status = U_ZERO_ERROR;
    // The POSIX locale keeps digits and layout the same whatever language the user has, as text
    // that serves as a key needs.
    const icu::Locale loc = posix ? icu::Locale("en_US_POSIX") : locale();
    auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern), loc, status);
    // An object without a format is returned instead of null, because the accessors dereference
    // the result unconditionally.
    if (U_FAILURE(status))
        return new DateFormatter(nullptr);
    if (utc) {
        // Replaces the calendar along with the zone, so the year is Gregorian even where the
        // locale prefers another calendar. The format takes ownership of the new calendar.
        format->adoptCalendar(new icu::GregorianCalendar(*icu::TimeZone::getGMT(), loc, status));
    } else {
        // Changes the zone alone and leaves the locale's calendar in place. The format owns the
        // zone from here on, hence the release.
        format->adoptTimeZone(systemTimeZone().release());
    }
    return new DateFormatter(std::move(format));
}

QString DateFormatter::patternFromTemplate(const QString& skeleton)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale(), status));
    if (U_FAILURE(status))
        return skeleton;
    // The skeleton names the wanted fields, while their order and punctuation come from the
    // locale: "EEE, d MMM" becomes "EEE, MMM d" in US English. If that fails, the skeleton itself
    // serves as the pattern.
    const icu::UnicodeString pattern = generator->getBestPattern(toUnicode(skeleton), status);
    return U_FAILURE(status) ? skeleton : toQString(pattern);
}

DateFormatter* DateFormatter::withTemplate(const char* skeleton)
{
    const QString pattern = patternFromTemplate(QString::fromLatin1(skeleton));
    // The pattern can contain letters of the user's language, so it travels as UTF-8, which
    // withPattern decodes. The temporary bytes live until that call returns.
    return withPattern(pattern.toUtf8().constData(), false, false);
}

namespace {

// ICU may return null here, which the DateFormatter then carries as a missing format. With
// kRelative in the date style, ICU writes nearby days as words such as "today".
std::unique_ptr<icu::DateFormat> styled(icu::DateFormat::EStyle date, icu::DateFormat::EStyle time)
{
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(date, time, locale()));
    if (format)
        format->adoptTimeZone(systemTimeZone().release());
    return format;
}

} // namespace

// Each accessor owns its own function-local static, made once even when threads race for it.
#define KAIRU_FORMATTER(name, ...)                                                                           \
    DateFormatter& DateFormatter::name()                                                                     \
    {                                                                                                        \
        static const std::unique_ptr<DateFormatter> formatter(__VA_ARGS__);                                  \
        return *formatter;                                                                                   \
    }

// The two flags of withPattern are the POSIX locale and GMT. This first formatter prints in GMT,
// the others in the system time zone, so two hours east of GMT a local 00:30 appears here as 22:30
// of the day before.
KAIRU_FORMATTER(toyyyyMMddHHmmss, withPattern("yyyyMMddHHmmss", true, true))
KAIRU_FORMATTER(toyyyyxMMxddxHHxmmxss, withPattern("yyyy-MM-dd HH:mm:ss", false, false))
KAIRU_FORMATTER(toyyyyxMMMMxddxHHxmm, withPattern("yyyy MMMM dd, HH:mm", false, false))
KAIRU_FORMATTER(toISO8601String, withPattern("yyyy-MM-dd'T'HH:mm:ssZ", false, false))
KAIRU_FORMATTER(todd, withPattern("dd", false, false))
KAIRU_FORMATTER(toyyyy_MM_dd, withPattern("yyyy_MM_dd", true, false))
KAIRU_FORMATTER(toyyyyMMdd, withPattern("yyyy/MM/dd", true, false))
KAIRU_FORMATTER(toyyyyMM, withPattern("yyyy/MM", true, false))
KAIRU_FORMATTER(toEEEdd, withTemplate("EEE dd"))
KAIRU_FORMATTER(toE, withTemplate("E"))
KAIRU_FORMATTER(toEEE, withTemplate("EEE"))
KAIRU_FORMATTER(toEEEE, withTemplate("EEEE"))
KAIRU_FORMATTER(toEEEdMMM, withTemplate("EEE, d MMM"))
KAIRU_FORMATTER(toEEEEMMMMdyyyy, withTemplate("EEEE, d MMMM yyyy"))
KAIRU_FORMATTER(toEEEEMMMMd, withTemplate("EEEE, d MMMM"))
KAIRU_FORMATTER(toMMM, withTemplate("MMM"))
KAIRU_FORMATTER(toMMMM, withTemplate("MMMM"))
KAIRU_FORMATTER(toyyyy, withTemplate("yyyy"))
KAIRU_FORMATTER(toMMMMyyyy, withTemplate("MMMM yyyy"))
KAIRU_FORMATTER(toMMMdd, withTemplate("MMM dd"))
KAIRU_FORMATTER(toHHmm, withTemplate("HH:mm"))
KAIRU_FORMATTER(compactRelative, new DateFormatter(styled(icu::DateFormat::EStyle(icu::DateFormat::kLong |
                                                                                  icu::DateFormat::kRelative),
                                                          icu::DateFormat::kShort)))
KAIRU_FORMATTER(localizedTime, new DateFormatter(styled(icu::DateFormat::kNone, icu::DateFormat::kShort)))
KAIRU_FORMATTER(localizedMediumDate,
                new DateFormatter(styled(icu::DateFormat::kMedium, icu::DateFormat::kShort)))
KAIRU_FORMATTER(localizedDateCompact,
                new DateFormatter(styled(icu::DateFormat::kLong, icu::DateFormat::kNone)))
KAIRU_FORMATTER(localizedFullDate, new DateFormatter(styled(icu::DateFormat::kFull, icu::DateFormat::kNone)))

#undef KAIRU_FORMATTER

DateFormatter& DateFormatter::toDayRowID()
{
    // The very same object as toyyyyMMdd, so a pattern set on either changes the row ids too. The
    // day is that of the system time zone.
    return toyyyyMMdd();
}

QString localizedStringTime(const QDateTime& date)
{
    return DateFormatter::localizedTime().string(date);
}

// The medium style applies to the date; a short time is written with it.
QString localizedStringMediumDate(const QDateTime& date)
{
    return DateFormatter::localizedMediumDate().string(date);
}

// Long date without a time.
QString localizedStringDateCompact(const QDateTime& date)
{
    return DateFormatter::localizedDateCompact().string(date);
}

QString localizedStringFullDate(const QDateTime& date)
{
    return DateFormatter::localizedFullDate().string(date);
}

} // namespace kairu
