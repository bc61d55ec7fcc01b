/*
 * Tracks events whose list changes may not be on the disk yet: an id is added when marked and
 * removed once the pending writes are flushed. An id still present at the next start makes its
 * event apply again.
 */
#include "app/sync/PendingListEvents.h"

#include "app/sync/SyncLog.h"
#include "platform/defaults/TerminationFlush.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/StoredValue.h"

namespace kairu::pendinglists {

namespace {
const QString entity = QStringLiteral("EventSourceDBPending");
} // namespace

tl::expected<void, StoreError> mark(Context& context, const QString& originEventId)
{
    auto marked =
        context.change(entity, QStringLiteral("INSERT INTO EventSourceDBPending (originEventId) VALUES (?)"),
                       {toStoredText(originEventId)});
    if (!marked)
        return tl::unexpected(marked.error());
    return {};
}

tl::expected<void, StoreError> clearOnceWritten(Context& context, const QStringList& originEventIds)
{
    if (originEventIds.isEmpty())
        return {};
    // The flush must come before the deletes. With the rows gone first, a crash in between could
    // lose the lists with nothing left to apply them again.
    if (!flushEveryPendingWrite()) {
        qCWarning(lcSync) << "The lists of" << originEventIds.size()
                          << "events may not be on the disk yet; they apply again at the next start";
        // Not an error for the caller, as the rows stay in place.
        return {};
    }
    for (const QString& id : originEventIds) {
        auto deleted =
            context.change(entity, QStringLiteral("DELETE FROM EventSourceDBPending WHERE originEventId = ?"),
                           {toStoredText(id)});
        if (!deleted)
            return tl::unexpected(deleted.error());
    }
    return {};
}

} // namespace kairu::pendinglists
