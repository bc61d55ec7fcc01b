/*
 * Stores a device's events and answers with those of the account's other devices. exchange decodes
 * the token into a position, then in one transaction reads the account's status, lets append store
 * the events and advance that status, selects what lies after the position, and writes the reply
 * by hand from stored JSON. The status object is shared between these steps: append changes it in
 * place, so the reply shows the status as it stands after this upload. keepLegacy is a separate
 * path that only stores.
 */
#include "server/SyncService.h"

#include "server/ServerDatabase.h"
#include "server/StatusRecord.h"
#include "server/SyncRequest.h"

#include <QJsonDocument>

namespace kairu::server {
namespace {

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A JSON string literal of `text`.
QByteArray quoted(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    // Works on UTF-8 bytes: those of multi-byte characters are 0x80 or above and pass unchanged.
    // The cast to uchar matters where char is signed, as they would otherwise be negative and
    // count as control characters.
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (uchar(c) < 0x20) {
            out += "\\u00" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

const QByteArray& placeholderStatusJson()
{
    static const QByteArray json = compact(placeholderStatus());
    return json;
}

} // namespace

SyncService::SyncService(ServerDatabase& database, SyncTokenCodec codec, int maxEventsPerReply)
    : m_database(database), m_codec(std::move(codec)), m_maxEventsPerReply(maxEventsPerReply)
{
}

tl::expected<SyncService::Status, ApiError> SyncService::status(const QString& accountId) const
{
    auto row = m_database.run(QStringLiteral("SELECT status_origin_id, status FROM accounts WHERE id = ?"),
                              {accountId});
    if (!row)
        return tl::unexpected(row.error());
    // An unknown account and one without a status are treated alike. The empty origin id sorts
    // before every non-empty one, so the first valid status event replaces the placeholder.
    if (!row->next() || row->value(1).isNull())
        return Status{QString(), placeholderStatusJson()};
    return Status{row->value(0).toString(), row->value(1).toString().toUtf8()};
}

// Returns how many events were new and leaves in `status` the newest status after them. It has to
// run inside the caller's transaction, because the event rows and the account row are written by
// separate statements.
tl::expected<int, ApiError> SyncService::append(const Caller& caller, const QList<QJsonObject>& events,
                                                Status& status)
{
    int stored = 0;
    for (const QJsonObject& event : events) {
        const QString origin = event.value(u"origin_event_id").toString();
        auto inserted = m_database.run(QStringLiteral("INSERT OR IGNORE INTO events(account_id, device_id,"
                                                      " origin_event_id, record) VALUES(?, ?, ?, ?)"),
                                       {caller.accountId, caller.deviceId, origin, compact(event)});
        if (!inserted)
            return tl::unexpected(inserted.error());
        // INSERT OR IGNORE reports no affected row for a repeat. Skipping here also keeps a repeat
        // out of the count and away from the status.
        if (inserted->numRowsAffected() != 1)
            continue; // a repeat: the first copy stays
        ++stored;
        const std::optional<QJsonObject> newer = statusFromEvent(event);
        // A status event that arrives late is stored and counted but does not replace a status
        // with a greater origin id. Equal ids do not replace either.
        if (!newer || origin <= status.originId)
            continue;
        // Updated at once so that later events of the same batch are compared with this one.
        status = Status{origin, compact(*newer)};
        if (auto taken = m_database.run(
                QStringLiteral("UPDATE accounts SET status_origin_id = ?, status = ? WHERE id = ?"),
                {origin, QString::fromUtf8(status.json), caller.accountId});
            !taken)
            return tl::unexpected(taken.error());
    }
    return stored;
}

tl::expected<SyncOutcome, ApiError> SyncService::exchange(const Caller& caller, const SyncRequest& request)
{
    // Decoded before the transaction opens, so a refused token stores nothing.
    auto position = m_codec.position(request.syncToken, caller.accountId);
    if (!position)
        return tl::unexpected(position.error());

    return m_database.transaction([&]() -> tl::expected<SyncOutcome, ApiError> {
        SyncOutcome outcome;
        auto current = status(caller.accountId);
        if (!current)
            return tl::unexpected(current.error());
        auto stored = append(caller, request.eventSources, *current);
        if (!stored)
            return tl::unexpected(stored.error());
        outcome.storedEvents = *stored;

        // Asks for one row beyond the limit to learn whether more wait. With a limit of 100, a
        // 101st row sets moreWaiting but is not sent; exactly 100 rows leave it false.
        auto rows =
            m_database.run(QStringLiteral("SELECT seq, record FROM events WHERE account_id = ? AND seq > ?"
                                          " AND device_id != ? ORDER BY seq LIMIT ?"),
                           {caller.accountId, *position, caller.deviceId, m_maxEventsPerReply + 1});
        if (!rows)
            return tl::unexpected(rows.error());
        QByteArray newEvents;
        qint64 lastIncluded = *position;
        int count = 0;
        while (rows->next()) {
            if (count == m_maxEventsPerReply) {
                outcome.moreWaiting = true;
                break;
            }
            if (count++ > 0)
                newEvents += ',';
            newEvents += rows->value(1).toByteArray();
            lastIncluded = rows->value(0).toLongLong();
        }
        // The loop may have stopped with rows unread, so the query is closed before the next one
        // runs.
        rows->finish();

        // If the reply was cut, the position stays at the last event sent; moving it further would
        // skip the waiting ones.
        qint64 newPosition = lastIncluded;
        if (!outcome.moreWaiting) {
            // Past this device's own events too, so the next exchange starts after everything seen now.
            auto last = m_database.run(QStringLiteral("SELECT MAX(seq) FROM events WHERE account_id = ?"),
                                       {caller.accountId});
            if (!last)
                return tl::unexpected(last.error());
            // With position 10, foreign events 12 and 15 and an own event 16, the new position is
            // 16. MAX gives null for an account without events, and std::max keeps the position
            // from moving back.
            if (last->next() && !last->value(0).isNull())
                newPosition = std::max(newPosition, last->value(0).toLongLong());
            last->finish();
        }

        // The status and the events go in as they were stored, byte for byte.
        outcome.reply = "{\"client_last_sync_id\":" + quoted(request.clientLastSyncId) +
                        ",\"sync_token\":" + quoted(m_codec.encode(caller.accountId, newPosition)) +
                        ",\"status\":" + current->json + ",\"new_events\":[" + newEvents + "]}";
        return outcome;
    });
}

tl::expected<void, ApiError> SyncService::keepLegacy(const Caller& caller, const QList<QJsonObject>& entries)
{
    return m_database.transaction([&]() -> tl::expected<void, ApiError> {
        for (const QJsonObject& entry : entries) {
            const QJsonValue origin = entry.value(u"origin_event_id");
            // An origin id that is not a string is stored as SQL NULL, so the entry is not turned
            // away for it here.
            if (auto kept = m_database.run(QStringLiteral("INSERT OR IGNORE INTO legacy_events(account_id,"
                                                          " origin_event_id, record) VALUES(?, ?, ?)"),
                                           {caller.accountId,
                                            origin.isString() ? QVariant(origin.toString()) : QVariant(),
                                            QString::fromUtf8(compact(entry))});
                !kept)
                return tl::unexpected(kept.error());
        }
        return {};
    });
}

} // namespace kairu::server
