/*
 * Turns stored event rows and countdown figures into the request sent to the server. Rows are
 * first read and reordered by collectUnsentEvents, and makeSyncRequest then copies the result
 * together with the token and figures. The small functions at the end work out single values for
 * the request, and limit the position a reply may set.
 */
#include "app/sync/SyncRequest.h"

#include "app/sync/SyncLog.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace kairu {

namespace {

const QString statusObjectId = QStringLiteral("SESSION_STATUS");

std::optional<EventSource> readRow(const EventSourceDBStruct& row)
{
    const QJsonDocument document = QJsonDocument::fromJson(row.rawData);
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue storedId = document.object().value(QStringLiteral("local_event_id"));
    EventSource event = eventSourceFromJson(document.object());
    // The stand-in record for unreadable data has fresh ids in place of the stored ones.
    if (!storedId.isString() || event.localEventId != storedId.toString())
        return std::nullopt;
    // The row's columns win over the ids inside the JSON.
    event.localEventId = row.localEventId;
    event.originEventId = row.originEventId;
    return event;
}

} // namespace

UnsentEvents collectUnsentEvents(const QList<EventSourceDBStruct>& rows, const QString& storedLastSyncId)
{
    UnsentEvents unsent;
    // Points into `rows`, which stays unchanged for the whole call. Each later status row replaces
    // the pointer: status 1, edit 2, status 3, edit 4 are sent as 2, 4, 3.
    const EventSourceDBStruct* statusRow = nullptr;
    const auto append = [&unsent](const EventSourceDBStruct& row) {
        if (auto event = readRow(row)) {
            unsent.eventSources.append(std::move(*event));
            return;
        }
        // Superseded status rows never get here, so they are not counted. If the newest status row
        // is unreadable, no older one takes its place.
        ++unsent.skipped;
        qCWarning(lcSync) << "Unreadable event left out of the sync request" << row.localEventId;
    };
    for (const EventSourceDBStruct& row : rows) {
        if (row.objectId == statusObjectId)
            statusRow = &row;
        else
            append(row);
    }
    if (statusRow)
        append(*statusRow);
    unsent.clientLastSyncId =
        unsent.eventSources.isEmpty() ? storedLastSyncId : unsent.eventSources.last().localEventId;
    return unsent;
}

PostSyncMetadata makeSyncRequest(const UnsentEvents& unsent, const QString& syncToken,
                                 const SyncRequestFigures& figures)
{
    PostSyncMetadata request;
    request.clientLastSyncId = unsent.clientLastSyncId;
    request.syncToken = syncToken;
    request.eventSources = unsent.eventSources;
    request.currentDeviceToken = figures.currentDeviceToken;
    request.liveActivityUpdateToken = figures.liveActivityUpdateToken;
    request.liveActivityStartToken = figures.liveActivityStartToken;
    request.notifyInSecond = figures.notifyInSecond;
    request.relativeSecondElapsed = figures.relativeSecondElapsed;
    request.overflowSecond = figures.overflowSecond;
    request.notifyEndingSoonSecond = figures.notifyEndingSoonSecond;
    return request;
}

qint64 relativeSecondElapsedToSend(CountdownTimer::State state, double totalSecond,
                                   double relativeSecondElapsed)
{
    // The cast cuts off the fraction: 59.9 is sent as 59.
    return static_cast<qint64>(state == CountdownTimer::State::Started ? totalSecond : relativeSecondElapsed);
}

qint64 endingSoonSecondToSend(bool enabled, qint64 durationMinute)
{
    // Minutes become seconds: 5 is sent as 300, and a disabled reminder as 0.
    return enabled ? durationMinute * 60 : 0;
}

qint64 overflowSecondToSend(std::optional<OverflowTimerVariant> variant, bool enabled, double durationSecond)
{
    return variant && enabled ? static_cast<qint64>(durationSecond) : 0;
}

QString cappedClientLastSyncId(const QString& replied, const QString& highestSent)
{
    // Ids are compared as text, which works because they sort in order of making.
    return replied > highestSent ? highestSent : replied;
}

} // namespace kairu
