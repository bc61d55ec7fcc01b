#pragma once

#include "server/ApiError.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <initializer_list>
#include <optional>
#include <tl/expected.hpp>

namespace kairu::server {

// Checks of outside JSON that name the exact place of a fault, so a client's developer sees what to mend.
enum class JsonKind { string, integer, number, boolean, object, array, objectOrArray, stringOrNull, any };

struct MemberRule
{
    const char* key;
    JsonKind kind;
};

// `what` names the bytes in messages ("The body").
tl::expected<QJsonValue, ApiError> parseJson(const QByteArray& bytes, const QString& what);
tl::expected<QJsonObject, ApiError> parseJsonObject(const QByteArray& bytes, const QString& what);

// `object` has exactly the members of `rules`, each of its kind. `where` names the object in the message
// ("event_sources[2]"), empty for the top level.
tl::expected<void, ApiError> checkMembers(const QJsonObject& object, std::initializer_list<MemberRule> rules,
                                          const QString& where);

bool hasKind(const QJsonValue& value, JsonKind kind);
// A JSON number without a fraction that fits 64 bits.
std::optional<qint64> jsonInteger(const QJsonValue& value);

// "where.key", or "key" at the top level.
QString memberPath(const QString& where, const QString& key);

} // namespace kairu::server
