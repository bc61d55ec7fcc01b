#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <memory>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace kairu::icu_support {

// The ICU locale of a Qt locale; the C locale maps to POSIX English.
icu::Locale locale(const QLocale& locale = QLocale());
// The system time zone as Qt sees it (TZ included).
std::unique_ptr<icu::TimeZone> systemTimeZone();

inline UDate toUDate(const QDateTime& date)
{
    return UDate(date.toMSecsSinceEpoch());
}

inline QString toQString(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

inline icu::UnicodeString toUnicode(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

} // namespace kairu::icu_support
