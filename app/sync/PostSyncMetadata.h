#pragma once

#include "app/sync/types/EventSource.h"
#include "platform/codable/Json.h"

#include <QList>
#include <QString>

namespace kairu {

// The sync request: this device's events the server has not acknowledged, its place in the server's log, its
// push and live-activity tokens and the countdown figures that go with them. All ten members are always
// written, tokens as empty texts when there are none.
struct PostSyncMetadata
{
    QString clientLastSyncId;
    QString syncToken;
    QList<EventSource> eventSources;
    QString currentDeviceToken;
    QString liveActivityUpdateToken;
    QString liveActivityStartToken;
    qint64 notifyInSecond = 0;
    qint64 relativeSecondElapsed = 0;
    qint64 overflowSecond = 0;
    qint64 notifyEndingSoonSecond = 0;

    static constexpr auto jsonFields()
    {
        using P = PostSyncMetadata;
        return std::tuple{field("clientLastSyncId", &P::clientLastSyncId),
                          field("syncToken", &P::syncToken),
                          field("eventSources", &P::eventSources),
                          field("currentDeviceToken", &P::currentDeviceToken),
                          field("liveActivityUpdateToken", &P::liveActivityUpdateToken),
                          field("liveActivityStartToken", &P::liveActivityStartToken),
                          field("notifyInSecond", &P::notifyInSecond),
                          field("relativeSecondElapsed", &P::relativeSecondElapsed),
                          field("overflowSecond", &P::overflowSecond),
                          field("notifyEndingSoonSecond", &P::notifyEndingSoonSecond)};
    }
    friend bool operator==(const PostSyncMetadata&, const PostSyncMetadata&) = default;
};

} // namespace kairu
