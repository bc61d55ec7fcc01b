/*
 * Turns a duration into hours and minutes text by integer division, after cutting it to whole
 * seconds.
 */
#include "app/model/date/ConvertSecondToHHMM.h"

#include <cmath>

namespace kairu {

namespace {

// The range is tested before the cast because converting a double that does not fit the integer
// type is undefined behaviour.
qint64 truncatedSeconds(double second)
{
    // 2^63 itself has no 64-bit form; the lowest value, -2^63, has one.
    if (!std::isfinite(second) || second >= 9223372036854775808.0 || second < -9223372036854775808.0)
        return 0;
    return qint64(second);
}

} // namespace

QString convertSecondToHHMM(double second, bool compact, bool compactIdentifier, bool separated)
{
    const QString unit = compactIdentifier ? QStringLiteral("m") : QStringLiteral("min");
    const qint64 s = truncatedSeconds(second);
    const qint64 hours = s / 3600;
    // 5400 seconds are 1 hour and 90 % 60 = 30 minutes, written "1h 30min" by default.
    const qint64 minutes = (s / 60) % 60;
    if (compact) {
        if (s <= 3599)
            return QString::number(minutes) + unit;
        // Compact text leaves out zero minutes, so 7200 becomes "2h".
        if (minutes == 0)
            return QString::number(hours) + u'h';
    }
    return QString::number(hours) + (separated ? QStringLiteral("h ") : QStringLiteral("h")) +
           QString::number(minutes) + unit;
}

} // namespace kairu
