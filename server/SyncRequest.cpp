/*
 * Turns an HTTP body or a websocket message into a SyncRequest, or into an error that names the
 * first fault. Both entry points parse the bytes and end in syncRequestFromJson, which checks the
 * members, copies the scalars, checks each event through checkEvent, and last compares the events
 * with each other and with client_last_sync_id. The order matters: the later steps read members
 * and ids without testing their types, relying on the earlier checks. The `where` path grows on
 * the way down, so a fault in a frame reads like "payload.event_sources[2].type is missing".
 */
#include "server/SyncRequest.h"

#include "server/StrictJson.h"

#include <QJsonArray>

namespace kairu::server {
namespace {

bool isDigit(QChar c)
{
    // Compares with the ASCII range because QChar::isDigit would also accept the decimal digits of
    // other scripts.
    return c >= u'0' && c <= u'9';
}

bool isCounterDigit(QChar c)
{
    return isDigit(c) || (c >= u'a' && c <= u'z');
}

bool isActorCharacter(QChar c)
{
    return isDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-' || c == u'_';
}

const QString idGrammar = QStringLiteral("Event ids read yyyyMMddHHmmss.<base-36 counter>@<actor id>");

// Checks one event by itself; its order among the others is left to the caller. The payload only
// has to be an object or an array, as its content is not judged here.
tl::expected<void, ApiError> checkEvent(const QJsonObject& event, const QString& where)
{
    if (auto members = checkMembers(event,
                                    {{"object_id", JsonKind::string},
                                     {"type", JsonKind::string},
                                     {"payload", JsonKind::objectOrArray},
                                     {"local_event_id", JsonKind::string},
                                     {"origin_event_id", JsonKind::string}},
                                    where);
        !members)
        return members;
    for (const char* key : {"local_event_id", "origin_event_id"}) {
        // checkMembers has already made sure that both ids are strings, so toString cannot hide a
        // wrong type behind an empty text.
        if (!isEventId(event.value(QLatin1StringView(key)).toString()))
            return tl::unexpected(ApiError::badRequest(
                QStringLiteral("%1 is not an event id").arg(memberPath(where, QLatin1StringView(key))),
                idGrammar));
    }
    if (event.value(u"local_event_id") != event.value(u"origin_event_id"))
        return tl::unexpected(
            ApiError::badRequest(QStringLiteral("%1 is not an event of this device").arg(where),
                                 QStringLiteral("local_event_id and origin_event_id differ")));
    return {};
}

QString localId(const QJsonObject& event)
{
    return event.value(u"local_event_id").toString();
}

} // namespace

// Checks the id from left to right by position: stamp, dot, counter, "@", actor. Only the form
// counts, so fourteen digits that make no real date still pass. "20240101120000.00001@a" is the
// shortest form accepted.
bool isEventId(QStringView id)
{
    constexpr qsizetype stampLength = 14;
    constexpr qsizetype minCounterLength = 5;
    // The final 2 stands for the "@" and at least one actor character: 14 + 1 + 5 + 2 = 22.
    // Shorter ids leave here, which also keeps the fixed indexes below within the text.
    if (id.size() < stampLength + 1 + minCounterLength + 2)
        return false;
    for (qsizetype i = 0; i < stampLength; ++i)
        if (!isDigit(id[i]))
            return false;
    if (id[stampLength] != u'.')
        return false;
    // Takes the first "@" after the dot. A second one would fall into the actor part and be
    // refused there, since "@" is not an actor character.
    const qsizetype at = id.indexOf(u'@', stampLength + 1);
    // For a counter of five characters `at` is 20, and 20 - 15 = 5 just passes; the last test
    // refuses an id that ends with its "@".
    if (at < 0 || at - (stampLength + 1) < minCounterLength || at + 1 >= id.size())
        return false;
    for (qsizetype i = stampLength + 1; i < at; ++i)
        if (!isCounterDigit(id[i]))
            return false;
    for (qsizetype i = at + 1; i < id.size(); ++i)
        if (!isActorCharacter(id[i]))
            return false;
    return true;
}

bool isStatusEvent(const QJsonObject& event)
{
    return event.value(u"object_id").toString() == u"SESSION_STATUS";
}

tl::expected<SyncRequest, ApiError> syncRequestFromJson(const QJsonObject& json, const QString& where)
{
    if (auto members = checkMembers(json,
                                    {{"client_last_sync_id", JsonKind::string},
                                     {"sync_token", JsonKind::string},
                                     {"event_sources", JsonKind::array},
                                     {"current_device_token", JsonKind::string},
                                     {"live_activity_update_token", JsonKind::string},
                                     {"live_activity_start_token", JsonKind::string},
                                     {"notify_in_second", JsonKind::integer},
                                     {"relative_second_elapsed", JsonKind::integer},
                                     {"overflow_second", JsonKind::integer},
                                     {"notify_ending_soon_second", JsonKind::integer}},
                                    where);
        !members)
        return tl::unexpected(members.error());

    SyncRequest request;
    request.clientLastSyncId = json.value(u"client_last_sync_id").toString();
    request.syncToken = json.value(u"sync_token").toString();
    request.currentDeviceToken = json.value(u"current_device_token").toString();
    request.liveActivityUpdateToken = json.value(u"live_activity_update_token").toString();
    request.liveActivityStartToken = json.value(u"live_activity_start_token").toString();
    // These dereferences rely on the integer rules above: hasKind decides that kind by calling
    // jsonInteger, so the optional is filled. Loosening a rule to JsonKind::number would break
    // that for a value such as 1.5.
    request.notifyInSecond = *jsonInteger(json.value(u"notify_in_second"));
    request.relativeSecondElapsed = *jsonInteger(json.value(u"relative_second_elapsed"));
    request.overflowSecond = *jsonInteger(json.value(u"overflow_second"));
    request.notifyEndingSoonSecond = *jsonInteger(json.value(u"notify_ending_soon_second"));

    const QJsonArray events = json.value(u"event_sources").toArray();
    const QString eventsPath = memberPath(where, QStringLiteral("event_sources"));
    request.eventSources.reserve(events.size());
    for (qsizetype i = 0; i < events.size(); ++i) {
        const QString path = QStringLiteral("%1[%2]").arg(eventsPath).arg(i);
        if (!events[i].isObject())
            return tl::unexpected(ApiError::badRequest(QStringLiteral("%1 must be an object").arg(path)));
        const QJsonObject event = events[i].toObject();
        if (auto checked = checkEvent(event, path); !checked)
            return tl::unexpected(checked.error());
        request.eventSources.append(event);
    }

    // The app sends only the newest status event, and last, so it may be older than the events before it.
    const qsizetype count = request.eventSources.size();
    // Leaves a final status event out of the order check. With three events of which the last is a
    // status event, `ordered` is 2 and only the second is compared with the first. A status event
    // anywhere else has to keep the order like the rest.
    const qsizetype ordered = count > 0 && isStatusEvent(request.eventSources.last()) ? count - 1 : count;
    for (qsizetype i = 1; i < ordered; ++i) {
        // Ids are compared as text, where the fixed-length stamp at the front decides first. Equal
        // ids are refused as well, so an event repeated within the ordered part is an error.
        if (localId(request.eventSources[i]) <= localId(request.eventSources[i - 1]))
            return tl::unexpected(ApiError::badRequest(
                QStringLiteral("%1[%2] is out of order").arg(eventsPath).arg(i),
                QStringLiteral(
                    "Events come in ascending local_event_id, only a final status event may be older")));
    }

    const QString lastIdPath = memberPath(where, QStringLiteral("client_last_sync_id"));
    // Applies to a final status event too, even when its id is older than the one before it.
    if (count > 0 && request.clientLastSyncId != localId(request.eventSources.last()))
        return tl::unexpected(ApiError::badRequest(
            QStringLiteral("%1 must be the local_event_id of the last event").arg(lastIdPath)));
    // Without events there is nothing to compare with, so the id may be empty or any well-formed
    // event id.
    if (count == 0 && !request.clientLastSyncId.isEmpty() && !isEventId(request.clientLastSyncId))
        return tl::unexpected(
            ApiError::badRequest(QStringLiteral("%1 is not an event id").arg(lastIdPath), idGrammar));
    return request;
}

tl::expected<SyncRequest, ApiError> syncRequestFromBody(const QByteArray& body)
{
    return parseJsonObject(body, QStringLiteral("The sync request")).and_then([](const QJsonObject& json) {
        return syncRequestFromJson(json);
    });
}

tl::expected<SyncRequest, ApiError> syncRequestFromFrame(const QByteArray& frame)
{
    auto message = parseJsonObject(frame, QStringLiteral("A websocket message"));
    if (!message)
        return tl::unexpected(message.error());
    // The message's own members are checked before its type is compared, so a message of another
    // type with extra members is reported for those members first.
    if (auto members =
            checkMembers(*message, {{"type", JsonKind::string}, {"payload", JsonKind::object}}, {});
        !members)
        return tl::unexpected(members.error());
    if (message->value(u"type").toString() != clientSyncType)
        return tl::unexpected(ApiError::badRequest(QStringLiteral("type must be %1").arg(clientSyncType)));
    // Passing "payload" as the path makes messages point into the frame, where the same fault in
    // an HTTP body would start at "event_sources".
    return syncRequestFromJson(message->value(u"payload").toObject(), QStringLiteral("payload"));
}

} // namespace kairu::server
