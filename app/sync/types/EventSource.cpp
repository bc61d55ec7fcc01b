/*
 * Turns event records into JSON and back. Reading collects the five members, lets the type text
 * pick a typed case for the payload, falls back to keeping the payload as plain dictionaries, and
 * ends in a placeholder event when that fails too, so a damaged record yields an event instead of
 * an error. Writing visits the payload variant, encodes the record inside it and takes kind and
 * type from the payload itself. Both directions share one table of member names per key coding,
 * built on first use.
 */
#include "app/sync/types/EventSource.h"

#include "app/model/StringHelpers.h"

namespace kairu {

namespace {

// The record's member names as written and read with a given key coding.
struct Keys
{
    QString objectId;
    QString type;
    QString payload;
    QString localEventId;
    QString originEventId;
};

Keys keysFor(KeyCoding coding)
{
    const auto key = [coding](const char* camel) {
        const QString name = QString::fromLatin1(camel);
        return coding == KeyCoding::snakeCase ? json::toSnakeCase(name) : name;
    };
    return Keys{key("objectId"), key("type"), key("payload"), key("localEventId"), key("originEventId")};
}

// Both tables are built on the first call and live until the program ends, so callers may hold the
// returned reference.
const Keys& keys(KeyCoding coding)
{
    static const Keys camel = keysFor(KeyCoding::useDefaultKeys);
    static const Keys snake = keysFor(KeyCoding::snakeCase);
    return coding == KeyCoding::snakeCase ? snake : camel;
}

// The five members as found; absent ones are undefined. Keys are matched after the coder's conversion,
// as every record's fields are.
struct Members
{
    QJsonValue objectId{QJsonValue::Undefined};
    QJsonValue type{QJsonValue::Undefined};
    QJsonValue payload{QJsonValue::Undefined};
    QJsonValue localEventId{QJsonValue::Undefined};
    QJsonValue originEventId{QJsonValue::Undefined};
};

// Compares with the camel-case names whatever the coding, because convertedKey has already applied
// it to the incoming key. Other keys are skipped, and if two keys convert to the same name, the
// later one in iteration order wins.
Members members(const QJsonObject& json, const CodingContext& context)
{
    const Keys& camel = keys(KeyCoding::useDefaultKeys);
    Members found;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const QString key = json::detail::convertedKey(it.key(), context.keys);
        if (key == camel.localEventId)
            found.localEventId = it.value();
        else if (key == camel.originEventId)
            found.originEventId = it.value();
        else if (key == camel.type)
            found.type = it.value();
        else if (key == camel.objectId)
            found.objectId = it.value();
        else if (key == camel.payload)
            found.payload = it.value();
    }
    return found;
}

// The wrap overloads keep readCase generic: the change's type selects the matching EventObject
// factory. A new change class used with readCase needs its own overload here.
EventObject wrap(SessionType change)
{
    return EventObject::Session(std::move(change));
}
EventObject wrap(ProjectType change)
{
    return EventObject::Project(std::move(change));
}
EventObject wrap(ProfileType change)
{
    return EventObject::Profile(std::move(change));
}
EventObject wrap(SettingType change)
{
    return EventObject::AccountSetting(std::move(change));
}

// The payload read as case `C` of `Owner`, or nothing when it does not have that case's shape.
template <class Owner, class C>
std::optional<EventObject> readCase(const QJsonValue& payload, const CodingContext& context)
{
    using Record = std::remove_cvref_t<decltype(std::declval<C&>().*C::record)>;
    // Record is deduced from the case's member pointer, so the declaration of the case decides
    // which shape is decoded.
    auto record = decodeJson<Record>(payload, context);
    if (!record)
        return std::nullopt;
    // The case is built empty and then filled through the member pointer, so C must be
    // default-constructible.
    C change{};
    change.*C::record = std::move(*record);
    return wrap(Owner(std::move(change)));
}

// A status event holds its kind beside the payload record, so the kind is looked up from the
// type's text; both the lookup and the decoding must succeed.
std::optional<EventObject> readStatus(EventType type, const QJsonValue& payload, const CodingContext& context)
{
    const auto kind = SessionStatusType::kindFromStringifiedType(toString(type));
    auto record = decodeJson<SessionStatusPayload>(payload, context);
    if (!kind || !record)
        return std::nullopt;
    return EventObject::SessionStatus(SessionStatusType(*kind, std::move(*record)));
}

// The type alone chooses the case; the record's kind text is not consulted. Type "SESSION" is
// therefore tried as a status even when the kind is absent and defaults to "SESSION". The switch
// has no default label, so compilers can warn when a new EventType is not handled. An empty result
// sends the caller on to readUnknown.
std::optional<EventObject> readKnown(EventType type, const QJsonValue& payload, const CodingContext& context)
{
    switch (type) {
    case EventType::ADD_SESSION:
        return readCase<SessionType, SessionType::AddSession>(payload, context);
    case EventType::EDIT_SESSION:
        return readCase<SessionType, SessionType::EditSession>(payload, context);
    case EventType::DELETE_SESSION:
        return readCase<SessionType, SessionType::DeleteSession>(payload, context);
    case EventType::ADD_PROJECT:
        return readCase<ProjectType, ProjectType::AddProject>(payload, context);
    case EventType::EDIT_PROJECT:
        return readCase<ProjectType, ProjectType::EditProject>(payload, context);
    case EventType::DELETE_PROJECT:
        return readCase<ProjectType, ProjectType::DeleteProject>(payload, context);
    case EventType::EDIT_PROJECTS:
        return readCase<ProjectType, ProjectType::EditProjects>(payload, context);
    case EventType::SESSION:
    case EventType::REST:
    case EventType::ENDED:
    case EventType::PAUSE_SESSION:
        return readStatus(type, payload, context);
    case EventType::ADD_PROFILES:
        return readCase<ProfileType, ProfileType::AddProfile>(payload, context);
    case EventType::EDIT_PROFILES:
        return readCase<ProfileType, ProfileType::EditProfile>(payload, context);
    case EventType::DELETE_PROFILES:
        return readCase<ProfileType, ProfileType::DeleteProfile>(payload, context);
    case EventType::EDIT_SETTING:
        return readCase<SettingType, SettingType::EditSetting>(payload, context);
    }
    return std::nullopt;
}

// The payload kept as read: an object, or an array of objects; nothing for any other JSON.
std::optional<UnknownMetadata> readUnknown(const QString& objectId, const QString& type,
                                           const QJsonValue& payload, const CodingContext& context)
{
    if (payload.isObject()) {
        if (auto dictionary = decodeJson<ChangeDictionary>(payload, context))
            return UnknownMetadata{objectId, type, std::move(*dictionary), std::nullopt};
    } else if (payload.isArray()) {
        if (auto array = decodeJson<QList<ChangeDictionary>>(payload, context))
            return UnknownMetadata{objectId, type, std::nullopt, std::move(*array)};
    }
    // Text, numbers, null and an absent payload end here, as do containers that did not decode;
    // the caller then turns to lastResort.
    return std::nullopt;
}

// One fresh id serves as both local and origin id. Each call makes another, so reading the same
// unusable record twice gives two events that do not compare equal.
EventSource lastResort()
{
    const QString id = uuidString();
    return EventSource(
        id, id,
        EventObject::Unknown(UnknownMetadata{QStringLiteral("UNKNOWN"), QStringLiteral("UNKNOWN"),
                                             ChangeDictionary{}, std::nullopt}));
}

template <class Change>
JsonResult<std::optional<QJsonValue>> writeCase(const Change& change, const CodingContext& context)
{
    // std::visit needs the same return type for each alternative, hence the explicit one on the
    // lambda.
    return std::visit(
        [&context](const auto& c) -> JsonResult<std::optional<QJsonValue>> {
            return encodeJson(c.*std::decay_t<decltype(c)>::record, context);
        },
        change.value());
}

// The "payload" member of a case; none for an unknown event that holds neither form.
struct PayloadWriter
{
    const CodingContext& context;

    // Status and unknown events take the plain overloads, which win over the template below at an
    // equal match; session, project, profile and setting changes go to the template.
    JsonResult<std::optional<QJsonValue>> operator()(const SessionStatusType& status) const
    {
        return encodeJson(status.payload(), context);
    }
    JsonResult<std::optional<QJsonValue>> operator()(const UnknownMetadata& unknown) const
    {
        if (unknown.dictionary)
            return encodeJson(*unknown.dictionary, context);
        if (unknown.array)
            return encodeJson(*unknown.array, context);
        // Success without a value, distinct from an error: eventSourceToJson then leaves the
        // member out.
        return std::optional<QJsonValue>();
    }
    template <class Change> JsonResult<std::optional<QJsonValue>> operator()(const Change& change) const
    {
        return writeCase(change, context);
    }
};

} // namespace

EventSource eventSourceFromJson(const QJsonObject& json, const CodingContext& context)
{
    const Members found = members(json, context);
    // An absent member is undefined and fails isString too, so a missing id and a numeric id end
    // alike.
    if (!found.localEventId.isString() || !found.originEventId.isString() || !found.type.isString())
        return lastResort();
    // Records of the first versions had no kind; they were all sessions.
    QString objectId = QStringLiteral("SESSION");
    // Absent and null kinds both keep the default. Any other non-text kind rejects the record,
    // even if its type and payload would decode.
    if (!found.objectId.isUndefined() && !found.objectId.isNull()) {
        if (!found.objectId.isString())
            return lastResort();
        objectId = found.objectId.toString();
    }
    const QString type = found.type.toString();
    const QString localEventId = found.localEventId.toString();
    const QString originEventId = found.originEventId.toString();
    if (const auto eventType = EventTypeFromString(type)) {
        // A known type whose payload does not decode falls through to the unknown path, which
        // keeps the ids and the type text.
        if (auto known = readKnown(*eventType, found.payload, context))
            return EventSource(localEventId, originEventId, std::move(*known));
    }
    // With type "FOO", payload {} and no kind, this gives an unknown event of kind "SESSION", type
    // "FOO" and an empty dictionary. An unlisted kind such as "BAR" keeps its text through
    // fromText.
    if (auto unknown = readUnknown(ObjectEnum::fromText(objectId).text(), type, found.payload, context))
        return EventSource(localEventId, originEventId, EventObject::Unknown(std::move(*unknown)));
    return lastResort();
}

JsonResult<QJsonObject> eventSourceToJson(const EventSource& event, const CodingContext& context)
{
    const Keys& key = keys(context.keys);
    // Encoded before the object is started, so a failure returns at once, passed on with the
    // payload's key in the coding in use.
    auto payload = std::visit(PayloadWriter{context}, event.payload.value());
    if (!payload)
        return tl::unexpected(payload.error().at(key.payload));
    QJsonObject json;
    json.insert(key.localEventId, event.localEventId);
    json.insert(key.originEventId, event.originEventId);
    // Kind and type come from the payload's case, so a known event read with a differing kind text
    // is written with the kind its case implies.
    json.insert(key.objectId, event.payload.objectId());
    json.insert(key.type, event.payload.type());
    if (*payload)
        json.insert(key.payload, **payload);
    return json;
}

// A non-object is the one error raised here. An object with unusable members still decodes, to the
// last resort, and so does not fail the enclosing record.
JsonResult<EventSource> JsonCoder<EventSource>::decode(const QJsonValue& json, const CodingContext& context)
{
    if (!json.isObject())
        return tl::unexpected(json::detail::typeMismatch("an object", json));
    return eventSourceFromJson(json.toObject(), context);
}

} // namespace kairu
