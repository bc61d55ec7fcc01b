#include "app/model/date/LocalTimeOfDay.h"

#include "app/model/date/IcuSupport.h"

#include <array>
#include <memory>
#include <unicode/datefmt.h>

namespace kairu {

using namespace icu_support;

namespace {

constexpr qint64 msecsPerDay = 24 * 3600 * 1000;

} // namespace

QTime localTimeOfDay(const QDateTime& date)
{
    if (!date.isValid())
        return {};
    if (date.timeSpec() == Qt::LocalTime)
        return date.time();
    thread_local const std::unique_ptr<icu::TimeZone> zone = systemTimeZone();
    const qint64 msecs = date.toMSecsSinceEpoch();
    int32_t rawOffset = 0;
    int32_t dstOffset = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone->getOffset(UDate(msecs), false, rawOffset, dstOffset, status);
    if (U_FAILURE(status))
        return date.toLocalTime().time();
    const qint64 local = msecs + rawOffset + dstOffset;
    // Floored, so an instant before 1970 reads its own time of day.
    return QTime::fromMSecsSinceStartOfDay(int(((local % msecsPerDay) + msecsPerDay) % msecsPerDay));
}

QString localizedStringTimeOfDay(QTime time)
{
    if (!time.isValid())
        return {};
    // A short time shows neither date nor zone, so a minute's text is that of 1 January 1970 at that time in
    // UTC.
    thread_local const std::unique_ptr<icu::DateFormat> format = [] {
        std::unique_ptr<icu::DateFormat> f(
            icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icu_support::locale()));
        if (f)
            f->setTimeZone(*icu::TimeZone::getGMT());
        return f;
    }();
    thread_local std::array<QString, 24 * 60> texts;
    const int minute = time.hour() * 60 + time.minute();
    QString& text = texts[size_t(minute)];
    if (text.isNull() && format) {
        icu::UnicodeString out;
        format->format(UDate(qint64(minute) * 60'000), out);
        text = toQString(out);
    }
    return text;
}

} // namespace kairu
