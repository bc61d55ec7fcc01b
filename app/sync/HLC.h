#pragma once

#include <QDateTime>
#include <QString>

namespace kairu {

// One reading of the event clock: a second in UTC, a counter within that second and the device that made
// it. Event ids are its text form (EventController::convertHLCToStringId).
struct HLC
{
    QString ts; // "yyyyMMddHHmmss" in UTC: 14 digits that sort in time order
    qint64 seq = 0;
    QString actorId;

    // The reading at `now` with the given counter and device.
    static HLC at(const QDateTime& now, qint64 seq, QString actorId);

    friend bool operator==(const HLC&, const HLC&) = default;
};

// "yyyyMMddHHmmss" of `date` in UTC, with ASCII digits whatever the locale. Empty for an invalid date or a
// year outside 1…9999, which no id may carry.
QString hlcTimeStamp(const QDateTime& date);
// The same for an instant in milliseconds since 1970.
QString hlcTimeStamp(qint64 msecsSinceEpoch);

// Whether `a` comes before `b` on the clock: by stamp, then by counter (the actor plays no part).
bool hlcBefore(const HLC& a, const HLC& b);

} // namespace kairu
