/*
 * Parses JSON from outside and checks its shape, turning the first fault found into a bad-request
 * error that names the place. parseJsonObject builds on parseJson and adds the demand for a
 * top-level object; checkMembers then compares an object with a list of rules, using hasKind for
 * the test and kindName for the wording. The checks look at one level only, so callers descend
 * into nested objects themselves and pass the path along as `where`. A new JsonKind needs a case
 * in both switches.
 */
#include "server/StrictJson.h"

#include "platform/codable/KeyCase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>

namespace kairu::server {
namespace {

const char* kindName(JsonKind kind)
{
    switch (kind) {
    case JsonKind::string:
        return "a string";
    case JsonKind::integer:
        return "an integer";
    case JsonKind::number:
        return "a number";
    case JsonKind::boolean:
        return "true or false";
    case JsonKind::object:
        return "an object";
    case JsonKind::array:
        return "an array";
    case JsonKind::objectOrArray:
        return "an object or an array";
    case JsonKind::stringOrNull:
        return "a string or null";
    case JsonKind::any:
        return "a value";
    }
    return "a value";
}

} // namespace

QString memberPath(const QString& where, const QString& key)
{
    return where.isEmpty() ? key : where + u'.' + key;
}

// Works on the value, not the spelling: 5 and 5.0 both give 5, while 5.5 and the string "5" give
// nullopt.
std::optional<qint64> jsonInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 2^63 itself does not fit; every double below it that is whole does.
    if (!std::isfinite(number) || std::trunc(number) != number || number >= 9223372036854775808.0 ||
        number < -9223372036854775808.0)
        return std::nullopt;
    // Reads the stored integer again instead of returning the double, which is exact only up to
    // 2^53: 9007199254740993 would otherwise come back as 9007199254740992.
    return value.toInteger(qint64(number));
}

bool hasKind(const QJsonValue& value, JsonKind kind)
{
    switch (kind) {
    case JsonKind::string:
        return value.isString();
    case JsonKind::integer:
        return jsonInteger(value).has_value();
    case JsonKind::number:
        return value.isDouble();
    case JsonKind::boolean:
        return value.isBool();
    case JsonKind::object:
        return value.isObject();
    case JsonKind::array:
        return value.isArray();
    case JsonKind::objectOrArray:
        return value.isObject() || value.isArray();
    case JsonKind::stringOrNull:
        // Null must be written out: an absent key reads as undefined, which is neither a string
        // nor null.
        return value.isString() || value.isNull();
    case JsonKind::any:
        return !value.isUndefined();
    }
    return false;
}

tl::expected<QJsonValue, ApiError> parseJson(const QByteArray& bytes, const QString& what)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return tl::unexpected(
            ApiError::badRequest(QStringLiteral("%1 is not valid JSON").arg(what),
                                 QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset)));
    if (document.isObject())
        return document.object();
    // A document that parsed without error holds an object or an array, so this is the array case.
    return document.array();
}

tl::expected<QJsonObject, ApiError> parseJsonObject(const QByteArray& bytes, const QString& what)
{
    auto value = parseJson(bytes, what);
    if (!value)
        return tl::unexpected(value.error());
    if (!value->isObject())
        return tl::unexpected(ApiError::badRequest(QStringLiteral("%1 must be a JSON object").arg(what)));
    return value->toObject();
}

// Stops at the first fault, so a reply names one place even when several are wrong. Success means
// that every rule's key is present with its kind and that no other key exists, which lets callers
// read the members without testing them again.
tl::expected<void, ApiError> checkMembers(const QJsonObject& object, std::initializer_list<MemberRule> rules,
                                          const QString& where)
{
    // Unexpected keys first: a camel-case key also leaves its snake-case one missing, and the hint says more.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto isRule = [&](const QString& key) {
            return std::any_of(rules.begin(), rules.end(),
                               [&](const MemberRule& rule) { return key == QLatin1StringView(rule.key); });
        };
        if (isRule(it.key()))
            continue;
        // The hint appears only if the converted key differs from the one sent and is itself in
        // the rules; an unknown key of another sort gets the plain message.
        const QString snake = json::toSnakeCase(it.key());
        return tl::unexpected(ApiError::badRequest(
            QStringLiteral("%1 is not expected").arg(memberPath(where, it.key())),
            snake != it.key() && isRule(snake) ? QStringLiteral("Keys are snake_case: %1").arg(snake)
                                               : QString()));
    }
    for (const MemberRule& rule : rules) {
        const QString key = QString::fromLatin1(rule.key);
        const QJsonValue value = object.value(key);
        // An explicit null is not undefined: it passes this test and is then judged by its kind,
        // so it is reported as a wrong type, not as missing.
        if (value.isUndefined())
            return tl::unexpected(
                ApiError::badRequest(QStringLiteral("%1 is missing").arg(memberPath(where, key))));
        if (!hasKind(value, rule.kind))
            return tl::unexpected(ApiError::badRequest(
                QStringLiteral("%1 must be %2")
                    .arg(memberPath(where, key), QLatin1StringView(kindName(rule.kind)))));
    }
    return {};
}

} // namespace kairu::server
