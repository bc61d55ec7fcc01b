/*
 * Records calls in memory instead of talking to a desktop: `add` files a request under `shown` or
 * `pending` by its trigger, and the removals log what was asked before they filter or empty the
 * matching list.
 */
#include "platform/notifications/NotificationCenter.h"

namespace kairu {

void RecordingNotificationCenter::add(const NotificationRequest& request)
{
    // This runs before the trigger is looked at, so adding "a" without a trigger also drops a
    // pending "a".
    pending.removeIf([&](const NotificationRequest& r) { return r.identifier == request.identifier; });
    if (std::holds_alternative<std::monostate>(request.trigger))
        shown.append(request);
    else
        pending.append(request);
}

void RecordingNotificationCenter::removePendingRequests(const QStringList& identifiers)
{
    for (const QString& id : identifiers) {
        // Logged whether or not anything matches: removing "a" from an empty list still records
        // "pending:a".
        removals << QStringLiteral("pending:") + id;
        pending.removeIf([&](const NotificationRequest& r) { return r.identifier == id; });
    }
}

void RecordingNotificationCenter::removeDeliveredNotifications(const QStringList& identifiers)
{
    for (const QString& id : identifiers) {
        removals << QStringLiteral("delivered:") + id;
        shown.removeIf([&](const NotificationRequest& r) { return r.identifier == id; });
    }
}

void RecordingNotificationCenter::removeAllPendingRequests()
{
    removals << QStringLiteral("pending:*");
    pending.clear();
}

void RecordingNotificationCenter::removeAllDeliveredNotifications()
{
    removals << QStringLiteral("delivered:*");
    shown.clear();
}

QStringList RecordingNotificationCenter::pendingRequestIdentifiers() const
{
    QStringList ids;
    for (const NotificationRequest& request : pending)
        ids << request.identifier;
    return ids;
}

} // namespace kairu
