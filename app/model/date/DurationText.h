#pragma once

#include <QString>

// Duration and number texts built on the shared formatters. A duration that is not finite or has no 64-bit
// integer form formats as 0 seconds.

namespace kairu {

// "24:59", "01:02:05": the clock text with a leading "00:" hour removed.
QString clockString(qint64 seconds);
QString clockString(double seconds);
inline QString clockString(int seconds)
{
    return clockString(qint64(seconds));
}

// "1 hour, 2 minutes".
QString readableString(qint64 seconds);
QString readableString(double seconds);
inline QString readableString(int seconds)
{
    return readableString(qint64(seconds));
}

// "1 hour, 2 minutes remaining".
QString secondRemainingString(qint64 seconds);
QString secondRemainingString(double seconds);
inline QString secondRemainingString(int seconds)
{
    return secondRemainingString(qint64(seconds));
}

// A short count: 999, 1K, 1.5K, 2.5M; from 100 000 on in millions, from 100 000 000 on in billions.
QString formatUsingAbbrevation(qint64 number);

// Rounded to `places` decimal places, halves away from zero.
double rounded(double value, int places);

// Whether the current locale shows times on a 24-hour clock.
bool is24Hour();

} // namespace kairu
