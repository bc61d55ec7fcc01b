/*
 * Maps Qt's locale and system time zone to their ICU counterparts, so texts made by ICU follow
 * Qt's settings.
 */
#include "app/model/date/IcuSupport.h"

#include <QTimeZone>

namespace kairu::icu_support {

icu::Locale locale(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return icu::Locale("en_US_POSIX");
    return icu::Locale(locale.name().toLatin1().constData());
}

std::unique_ptr<icu::TimeZone> systemTimeZone()
{
    const QByteArray id = QTimeZone::systemTimeZoneId();
    std::unique_ptr<icu::TimeZone> zone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.constData())));
    // For an id it does not know, ICU returns its "unknown" zone, which behaves as GMT, rather
    // than null.
    if (!zone || *zone == icu::TimeZone::getUnknown())
        zone.reset(icu::TimeZone::createDefault());
    return zone;
}

} // namespace kairu::icu_support
