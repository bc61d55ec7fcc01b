/*
 * Decides whether a sync event can serve as an account's status, and builds the status object from
 * it. statusFromEvent looks at the event's object_id and type first, then isStatusPayload walks
 * the payload with the small predicates above it. A mismatch gives nullopt rather than an error,
 * so the caller can keep the event and leave the status alone. placeholderStatus supplies a fixed
 * object for accounts that have no status yet.
 */
#include "server/StatusRecord.h"

#include "platform/codable/IsoDate.h"
#include "server/StrictJson.h"
#include "server/SyncRequest.h"

#include <QJsonArray>
#include <array>

namespace kairu::server {
namespace {

bool isDate(const QJsonValue& value)
{
    return value.isString() && json::decodeDate(value.toString()).has_value();
}

bool isDateOrNull(const QJsonValue& value)
{
    // QJsonObject::value gives undefined for an absent key, so absent and null are both accepted
    // here, while a string that is no date is refused.
    return value.isUndefined() || value.isNull() || isDate(value);
}

bool isStringOrAbsent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull() || value.isString();
}

bool isCategory(const QJsonValue& value)
{
    if (!value.isObject())
        return false;
    const QJsonObject category = value.toObject();
    const QString status = category.value(u"status").toString();
    const QJsonValue order = category.value(u"order");
    // Any colour text reads (an unknown one as "unknown"), but the key must be there.
    return category.value(u"id").isString() && category.value(u"title").isString() &&
           (status == u"active" || status == u"archived") && category.contains(u"hex_color") &&
           (order.isUndefined() || order.isNull() || order.isDouble());
}

bool isPause(const QJsonValue& value)
{
    // toObject on a non-object gives an empty object, so reading before the isObject test below
    // does no harm.
    const QJsonObject pause = value.toObject();
    return value.isObject() && pause.value(u"type").toString() == u"PAUSE" &&
           isDate(pause.value(u"start_date")) && isDate(pause.value(u"end_date"));
}

bool isStatusPayload(const QJsonObject& payload)
{
    const QJsonValue meta = payload.value(u"meta");
    // A missing or null meta fails here, but an empty array passes: a session without pauses is
    // valid.
    if (!meta.isArray())
        return false;
    for (const QJsonValue& pause : meta.toArray())
        if (!isPause(pause))
            return false;
    // duration_second must be whole, so 1500 passes and 1500.5 fails, while pause_buffer may carry
    // a fraction.
    return payload.value(u"id").isString() && payload.value(u"name").isString() &&
           isCategory(payload.value(u"project")) && isDate(payload.value(u"start_date")) &&
           hasKind(payload.value(u"duration_second"), JsonKind::integer) &&
           payload.value(u"pause_buffer").isDouble() && isStringOrAbsent(payload.value(u"project_id")) &&
           isStringOrAbsent(payload.value(u"notes")) && isDateOrNull(payload.value(u"pause_date")) &&
           isStringOrAbsent(payload.value(u"actor_id"));
}

} // namespace

std::optional<QJsonObject> statusFromEvent(const QJsonObject& event)
{
    static const std::array<QString, 4> statusTypes{QStringLiteral("SESSION"), QStringLiteral("REST"),
                                                    QStringLiteral("ENDED"), QStringLiteral("PAUSE_SESSION")};
    const QString type = event.value(u"type").toString();
    if (!isStatusEvent(event) || std::find(statusTypes.begin(), statusTypes.end(), type) == statusTypes.end())
        return std::nullopt;
    // An event's payload may also be an array, which cannot become a status.
    const QJsonValue payload = event.value(u"payload");
    if (!payload.isObject() || !isStatusPayload(payload.toObject()))
        return std::nullopt;
    QJsonObject status = payload.toObject();
    // insert replaces a "type" the payload may already have, so the event's own type wins.
    status.insert(QStringLiteral("type"), type);
    return status;
}

QJsonObject placeholderStatus()
{
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("ENDED")},
                       {QStringLiteral("id"), QString()},
                       {QStringLiteral("name"), QString()},
                       {QStringLiteral("start_date"), QStringLiteral("1970-01-01T00:00:00Z")},
                       {QStringLiteral("duration_second"), 0},
                       {QStringLiteral("pause_buffer"), 0}};
}

} // namespace kairu::server
