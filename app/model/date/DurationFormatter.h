#pragma once

#include <QMutex>
#include <QString>
#include <memory>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class MeasureFormat;
U_NAMESPACE_END

namespace kairu {

// Formats a number of seconds in hours, minutes and seconds. Shared formatters, made once.
class DurationFormatter
{
public:
    enum class UnitsStyle { positional, full, abbreviated };

    ~DurationFormatter();
    // Empty when there is nothing to show.
    QString string(qint64 seconds) const;

    // "1 hour, 2 minutes": at most two units.
    static DurationFormatter& readableFormatter();
    // "1h 2m": at most two units.
    static DurationFormatter& abbreviatedFormatter();
    // "1 hour, 2 minutes remaining".
    static DurationFormatter& remainingTimeFormatter();
    // "01:02:05": zero-padded, zero units kept, Latin digits and ":" in every locale.
    static DurationFormatter& clockFormatter();

private:
    DurationFormatter(UnitsStyle style, bool remainingPhrase);
    QString positional(qint64 seconds) const;

    UnitsStyle m_style;
    bool m_remainingPhrase;
    mutable QMutex m_mutex;
    std::unique_ptr<icu::MeasureFormat> m_measure;
};

} // namespace kairu
