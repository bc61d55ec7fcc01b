#pragma once

#include "app/sync/EventSourceDBDTO.h"
#include "app/sync/PostResponse.h"
#include "app/sync/types/EventCommitError.h"
#include "app/sync/types/EventSource.h"
#include "platform/objectstore/StoreError.h"

#include <QFuture>
#include <QList>
#include <tl/expected.hpp>

namespace kairu {

// What the sync takes of the event log: a server reply committed (the other devices' events stored and
// applied, the acknowledged status events pruned, the sync position moved) and a change of this device
// committed from any thread.
class NewEventControllerRepository
{
public:
    using RemoteResult = tl::expected<void, EventCommitError>;
    using LocalResult = tl::expected<void, EventCommitError>;

    virtual ~NewEventControllerRepository() = default;

    // The received events this device does not hold yet, each once, with a fresh local id; an event whose
    // origin id is not an event id is logged and left out. Read on the store's worker.
    virtual QFuture<tl::expected<QList<EventSourceDBDTO>, StoreError>>
    convertRemoteToLocalEventId(const QList<EventSourceDBDTO>& newEvents) = 0;
    // Commits a reply. Replies are committed one at a time, in the order they were handed over, whichever
    // carrier brought them. A storage failure stops the reply with the sync position unchanged, so the next
    // exchange brings its events again; events that do not apply are logged and skipped.
    virtual QFuture<RemoteResult> commitRemoteEvents(const PostResponse& response) = 0;
    // Stores events that already have their local ids, each with its effect on the stores.
    virtual QFuture<RemoteResult> storeRemoteEvents(const QList<EventSourceDBDTO>& events) = 0;
    // A change of this device, committed on the GUI thread.
    virtual QFuture<LocalResult> commitLocalEventAsync(const EventSource& event) = 0;
};

} // namespace kairu
