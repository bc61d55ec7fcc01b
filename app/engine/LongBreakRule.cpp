#include "app/engine/LongBreakRule.h"

#include <algorithm>

namespace kairu {

namespace {

// Whole seconds from `from` to `to`, the fraction dropped toward zero.
qint64 secondsBetweenTruncated(const QDateTime& from, const QDateTime& to)
{
    return from.msecsTo(to) / 1000;
}

} // namespace

bool checkIfUserNeedLongBreak(const QList<SessionTaskStruct>& recentSessions, qint64 longRestAfterFocusSecond,
                              qint64 longBreakSecond, const QDateTime& now)
{
    // A rest this long already counts as the long break.
    const qint64 restThreshold = std::max<qint64>(900, longBreakSecond - 600);
    QDateTime reference = now;
    qint64 focusSum = 0;
    for (const SessionTaskStruct& session : recentSessions) {
        if (secondsBetweenTruncated(session.endDate, reference) >= longBreakSecond)
            return false; // away long enough
        const qint64 length = secondsBetweenTruncated(session.startDate, session.endDate);
        if (session.type == SessionTaskType::rest) {
            if (length >= restThreshold)
                return false;
        } else {
            focusSum += length;
            if (focusSum >= longRestAfterFocusSecond)
                return true;
        }
        reference = session.startDate;
    }
    return false;
}

} // namespace kairu
