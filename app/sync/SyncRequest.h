#pragma once

#include "app/engine/CountdownTimer.h"
#include "app/engine/OverflowTimerVariant.h"
#include "app/sync/EventSourceDBStruct.h"
#include "app/sync/PostSyncMetadata.h"
#include "app/sync/types/EventSource.h"

#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// The countdown figures and the tokens that go with a sync request, read on the GUI thread.
struct SyncRequestFigures
{
    QString currentDeviceToken;
    QString liveActivityUpdateToken;
    QString liveActivityStartToken;
    qint64 notifyInSecond = 0;
    qint64 relativeSecondElapsed = 0;
    qint64 overflowSecond = 0;
    qint64 notifyEndingSoonSecond = 0;
};

// This device's unsent events as they are sent: the newest timer status last, whatever came after it.
struct UnsentEvents
{
    QList<EventSource> eventSources;
    // The id of the last record; the stored position when there is none.
    QString clientLastSyncId;
    qsizetype skipped = 0; // rows whose data is unreadable
};

// `rows` in ascending local id order. Every status row but the newest is dropped, that one goes last. Each
// record carries the ids of its row; a row whose data is no readable record is left out (a stand-in record
// would carry fresh ids that sort above every real one).
UnsentEvents collectUnsentEvents(const QList<EventSourceDBStruct>& rows, const QString& storedLastSyncId);

PostSyncMetadata makeSyncRequest(const UnsentEvents& unsent, const QString& syncToken,
                                 const SyncRequestFigures& figures);

// A running countdown sends its total, any other state the seconds elapsed.
qint64 relativeSecondElapsedToSend(CountdownTimer::State state, double totalSecond,
                                   double relativeSecondElapsed);
qint64 endingSoonSecondToSend(bool enabled, qint64 durationMinute);
// The overflow reminder's delay of the current situation when it is on, else 0.
qint64 overflowSecondToSend(std::optional<OverflowTimerVariant> variant, bool enabled, double durationSecond);

// The position a reply may move this device to: never past the highest id it has sent, so a faulty
// server cannot have unsent events skipped.
QString cappedClientLastSyncId(const QString& replied, const QString& highestSent);

} // namespace kairu
