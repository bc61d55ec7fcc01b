#pragma once

#include <QDateTime>
#include <QMutex>
#include <QString>
#include <memory>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class DateFormat;
U_NAMESPACE_END

namespace kairu {

// A date formatter shared by the whole process: each one is made on first use with fixed settings, so the
// same kind of text looks the same everywhere. Patterns use the Unicode date field symbols. Safe to use from
// any thread.
class DateFormatter
{
public:
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    QString string(const QDateTime& date) const;
    // The pattern in use; empty for style-based formatters.
    QString dateFormat() const;
    // Replaces the pattern for every user of this formatter.
    void setDateFormat(const QString& pattern);
    // A formatter of its own with this one's present settings, for work that formats many dates on several
    // threads at once: the shared one lets a single thread format at a time. Later pattern changes of this
    // one do not reach the copy.
    std::unique_ptr<DateFormatter> copy() const;

    // Fixed patterns.
    static DateFormatter& toyyyyMMddHHmmss(); // POSIX English, UTC, Gregorian: stable ids
    static DateFormatter& toyyyyxMMxddxHHxmmxss();
    static DateFormatter& toyyyyxMMMMxddxHHxmm();
    static DateFormatter& toISO8601String();
    static DateFormatter& todd();
    static DateFormatter& toyyyy_MM_dd();
    static DateFormatter& toyyyyMMdd();
    static DateFormatter& toDayRowID(); // the same formatter as toyyyyMMdd
    static DateFormatter& toyyyyMM();

    // Patterns the current locale gives for a template, fixed at creation.
    static DateFormatter& toEEEdd();
    static DateFormatter& toE();
    static DateFormatter& toEEE();
    static DateFormatter& toEEEE();
    static DateFormatter& toEEEdMMM();
    static DateFormatter& toEEEEMMMMdyyyy();
    static DateFormatter& toEEEEMMMMd();
    static DateFormatter& toMMM();
    static DateFormatter& toMMMM();
    static DateFormatter& toyyyy();
    static DateFormatter& toMMMMyyyy();
    static DateFormatter& toMMMdd();
    static DateFormatter& toHHmm();

    // Long date and short time, with "today", "yesterday" and the like in place of near dates.
    static DateFormatter& compactRelative();

    // The locale's own renderings by date and time style.
    static DateFormatter& localizedTime();        // no date, short time
    static DateFormatter& localizedMediumDate();  // medium date, short time
    static DateFormatter& localizedDateCompact(); // long date, no time
    static DateFormatter& localizedFullDate();    // full date, no time

    // The locale's pattern for a template ("j" gives its preferred hour cycle).
    static QString patternFromTemplate(const QString& skeleton);

private:
    explicit DateFormatter(std::unique_ptr<icu::DateFormat> format);
    static DateFormatter* withPattern(const char* pattern, bool posix, bool utc);
    static DateFormatter* withTemplate(const char* skeleton);

    mutable QMutex m_mutex; // ICU formatters keep a working calendar
    std::unique_ptr<icu::DateFormat> m_format;
};

// Localised date texts of the current locale.
QString localizedStringTime(const QDateTime& date);
QString localizedStringMediumDate(const QDateTime& date);
QString localizedStringDateCompact(const QDateTime& date);
QString localizedStringFullDate(const QDateTime& date);

} // namespace kairu
