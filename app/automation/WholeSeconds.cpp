#include "app/automation/WholeSeconds.h"

#include <QLoggingCategory>
#include <atomic>
#include <cmath>

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(lcSeconds, "kairu.automation.seconds")

} // namespace

qint64 wholeSeconds(double seconds)
{
    // 2^63 is exact as a double; everything strictly inside (-2^63 - 1, 2^63) truncates into range.
    constexpr double limit = 9223372036854775808.0;
    const double whole = std::trunc(seconds);
    if (std::isfinite(whole) && whole < limit && whole >= -limit)
        return qint64(whole);
    static std::atomic_bool logged{false};
    if (!logged.exchange(true))
        qCWarning(lcSeconds) << "a count of" << seconds << "seconds has no whole form; told as 0";
    return 0;
}

} // namespace kairu
