/*
 * Turns C++ values into JSON and back by picking a JsonCoder specialisation at compile time from
 * the value's type. JSONEncoder and JSONDecoder start the walk with a CodingContext; encodeJson
 * and decodeJson then call the coder, and the record, list, map and optional coders call them
 * again for their parts, passing the same context down. Failures travel back as CodingError
 * values, and the containers prepend a field name, index or key on the way out, giving paths such
 * as "items.2.startDate". Field names are worked out once per record type and shared by later
 * calls.
 */
#pragma once

#include "platform/codable/CodingError.h"
#include "platform/codable/EnumText.h"
#include "platform/codable/IsoDate.h"
#include "platform/codable/KeyCase.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <tl/expected.hpp>
#include <tuple>

// One coding mechanism for every record. A record lists its fields once:
//
//   struct SessionMeta {
//       SessionMetaType type = SessionMetaType::PAUSE;
//       QDateTime startDate;
//       static constexpr auto jsonFields() {
//           return std::tuple{kairu::field("type", &SessionMeta::type),
//                             kairu::field("startDate", &SessionMeta::startDate)};
//       }
//   };
//
// and `encoder().encode(meta)` / `decoder().decode<SessionMeta>(bytes)` do the rest. Field names are given
// in camel case; the coders convert them. std::optional fields are left out when empty and read as empty
// when the key is absent or null. Types with a JSON form of their own specialise `JsonCoder<T>`.

namespace kairu {

// Applies to record field names only. With snakeCase, writing uses the snake-case names, while
// reading accepts both "start_date" and "startDate", since a key without an underscore is matched
// as it stands.
enum class KeyCoding { useDefaultKeys, snakeCase };

// Passed down unchanged through nested values, so a record inside a list or map uses the same key
// form as the outermost one.
struct CodingContext {
    KeyCoding keys = KeyCoding::useDefaultKeys;
};

// Holds either the value or the error that stopped the work; test it before taking the value.
template <typename T>
using JsonResult = tl::expected<T, CodingError>;

// How a field is read when its key is absent or null.
enum class FieldRule {
    required,    // the read fails (std::optional fields are simply empty)
    keepDefault, // the record's default value stays
    keyRequired, // a missing key fails; a null value goes to the field's own coder, which may accept it
};

// `alias` is an older or other name under which the field is also read (never written) when nothing stands
// under its own name.
template <typename T, typename M>
struct JsonField {
    // Converted with fromLatin1, and only the pointer is kept, so use a string literal.
    const char* name;
    M T::*member;
    // Consulted in decode only; it has no effect on writing.
    FieldRule rule = FieldRule::required;
    // Compared with the incoming key after its conversion, so give it in camel case like the name.
    const char* alias = nullptr;
};

// Deduces the record and member types from the member pointer, so a field list need not spell them
// out.
template <typename T, typename M>
constexpr JsonField<T, M> field(const char* name, M T::*member, FieldRule rule = FieldRule::required,
                                const char* alias = nullptr)
{
    return {name, member, rule, alias};
}

// Satisfied by a type with a static jsonFields() callable without arguments, which selects the
// record coder below.
template <typename T>
concept JsonRecord = requires { T::jsonFields(); };

// Primary template: specialise for types with a JSON form of their own.
template <typename T, typename Enable = void>
struct JsonCoder;

// Containers recurse through this function. The primary JsonCoder has no body, so a type without a
// specialisation stops the build here and does not fail at run time.
template <typename T>
JsonResult<QJsonValue> encodeJson(const T& value, const CodingContext& context)
{
    return JsonCoder<T>::encode(value, context);
}

// T has to be named by the caller, because the JSON value does not tell which C++ type is wanted.
template <typename T>
JsonResult<T> decodeJson(const QJsonValue& json, const CodingContext& context)
{
    return JsonCoder<T>::decode(json, context);
}

namespace json::detail {

CodingError typeMismatch(const char* expected, const QJsonValue& found);
QString convertedKey(const QString& key, KeyCoding keys);

// Lets the record coder choose at compile time the branches that make sense for optional members
// only.
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Field names of a record, computed once per type.
struct FieldNames {
    // The three lists run parallel: index i in each of them belongs to the i-th entry of
    // jsonFields().
    QStringList camel;
    QStringList snake;
    QStringList aliases; // empty where a field has none
};

// The local static is built on the first call for a record type, and C++ makes that initialisation
// thread-safe. Later calls only read it, so the returned reference can be shared between threads.
template <JsonRecord T>
const FieldNames& fieldNames()
{
    static const FieldNames names = [] {
        FieldNames n;
        // The comma fold runs left to right, which is what keeps the lists in the order of
        // jsonFields().
        std::apply(
            [&](const auto&... f) {
                ((n.camel << QString::fromLatin1(f.name),
                  n.aliases << (f.alias ? QString::fromLatin1(f.alias) : QString())),
                 ...);
            },
            T::jsonFields());
        for (qsizetype i = 0; i < n.camel.size(); ++i) {
            n.snake << toSnakeCase(n.camel[i]);
            // An alias equal to the field's own name could never match, because own names are
            // looked up first. It is stored as empty, the mark for no alias.
            if (n.aliases[i] == n.camel[i])
                n.aliases[i].clear();
        }
        return n;
    }();
    return names;
}

} // namespace json::detail

template <JsonRecord T>
struct JsonCoder<T> {
    // Writes the fields into an object and stops encoding at the first failure, so no partial
    // object is returned. An empty optional leaves its key out altogether and is not written as
    // null.
    static JsonResult<QJsonValue> encode(const T& value, const CodingContext& context)
    {
        const auto& names = json::detail::fieldNames<T>();
        const QStringList& keys = context.keys == KeyCoding::snakeCase ? names.snake : names.camel;
        QJsonObject object;
        std::optional<CodingError> error;
        // Counts along with the fold so that each field finds its key. The count has to advance
        // before any early return, or later fields would be written under the wrong names.
        int index = 0;
        std::apply(
            [&](const auto&... f) {
                (
                    [&] {
                        const int i = index++;
                        // A return leaves only this field's lambda; the fold still visits the
                        // remaining fields, and this test makes them do nothing.
                        if (error)
                            return;
                        const auto& member = value.*(f.member);
                        using M = std::remove_cvref_t<decltype(member)>;
                        if constexpr (json::detail::IsOptional<M>::value) {
                            if (!member)
                                return;
                        }
                        auto encoded = encodeJson(member, context);
                        // Paths use the key as written, such as "start_date", whereas decode
                        // reports the camel-case field name.
                        if (!encoded)
                            error = encoded.error().at(keys[i]);
                        else
                            object.insert(keys[i], *encoded);
                    }(),
                    ...);
            },
            T::jsonFields());
        if (error)
            return tl::unexpected(*error);
        return object;
    }

    // Works in two passes: the incoming keys are first sorted into slots by field index, then the
    // fields are read in the order of jsonFields(). Keys that match neither a name nor an alias
    // are ignored, so input with additional fields still decodes.
    static JsonResult<T> decode(const QJsonValue& json, const CodingContext& context)
    {
        if (!json.isObject())
            return tl::unexpected(json::detail::typeMismatch("an object", json));
        const QJsonObject object = json.toObject();
        const auto& names = json::detail::fieldNames<T>();
        constexpr std::size_t count = std::tuple_size_v<decltype(T::jsonFields())>;
        std::array<QJsonValue, count> found;
        std::array<QJsonValue, count> foundByAlias;
        // A default QJsonValue is null, which would look like a null in the input. Filling with
        // Undefined keeps an absent key distinct from an explicit null.
        found.fill(QJsonValue(QJsonValue::Undefined));
        foundByAlias.fill(QJsonValue(QJsonValue::Undefined));
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Two incoming keys may convert to the same name, such as "start_date" and
            // "startDate"; the one visited later then replaces the other.
            const QString key = json::detail::convertedKey(it.key(), context.keys);
            // An own name beats another field's alias of the same text. The empty key is kept away
            // from the alias search, where it would match the first field without an alias.
            if (const qsizetype i = names.camel.indexOf(key); i >= 0)
                found[std::size_t(i)] = it.value();
            else if (const qsizetype j = key.isEmpty() ? -1 : names.aliases.indexOf(key); j >= 0)
                foundByAlias[std::size_t(j)] = it.value();
        }
        // The record must be default-constructible, and its member initialisers supply the values
        // that keepDefault leaves standing.
        T value{};
        std::optional<CodingError> error;
        std::size_t index = 0;
        std::apply(
            [&](const auto&... f) {
                (
                    [&] {
                        const std::size_t i = index++;
                        if (error)
                            return;
                        auto& member = value.*(f.member);
                        using M = std::remove_cvref_t<decltype(member)>;
                        // The field's own name wins; its alias is read only when nothing stands under it.
                        const bool own = !found[i].isUndefined() && !found[i].isNull();
                        // A null under the own name does not block the alias: with "a" null and
                        // its alias "b" holding 5, the field reads 5.
                        const bool byAlias = !own && !foundByAlias[i].isUndefined() && !foundByAlias[i].isNull();
                        // When neither slot has a value, the own slot is used, so an alias that
                        // holds null counts as an absent key.
                        const QJsonValue& raw = byAlias ? foundByAlias[i] : found[i];
                        // A null passes this test only under keyRequired and then goes to the
                        // member's coder: a QJsonValue member accepts it, a QString member reports
                        // a type mismatch.
                        if (raw.isUndefined() || (raw.isNull() && f.rule != FieldRule::keyRequired)) {
                            // This comes before the keepDefault test, so an optional member ends
                            // up empty even if the record gives it an initial value.
                            if constexpr (json::detail::IsOptional<M>::value) {
                                member = std::nullopt;
                                return;
                            }
                            if (f.rule == FieldRule::keepDefault)
                                return;
                            // The error kind tells a null apart from a key that was not there. The
                            // path starts with this field's name, and enclosing coders prepend
                            // theirs.
                            error = CodingError{raw.isNull() ? CodingError::Kind::valueNotFound
                                                             : CodingError::Kind::keyNotFound,
                                                QStringLiteral("missing value"), names.camel[qsizetype(i)]};
                            return;
                        }
                        auto decoded = decodeJson<M>(raw, context);
                        if (!decoded)
                            error = decoded.error().at(names.camel[qsizetype(i)]);
                        else
                            member = std::move(*decoded);
                    }(),
                    ...);
            },
            T::jsonFields());
        // On failure the partly filled record is dropped, so callers get a complete value or an
        // error.
        if (error)
            return tl::unexpected(*error);
        return value;
    }
};

// Strict on reading: 0, 1 and "true" are type mismatches, not booleans.
template <>
struct JsonCoder<bool> {
    static JsonResult<QJsonValue> encode(bool v, const CodingContext&) { return QJsonValue(v); }
    static JsonResult<bool> decode(const QJsonValue& json, const CodingContext&);
};

// Writing can fail, because NaN and infinity are refused; reading accepts any JSON number.
template <>
struct JsonCoder<double> {
    static JsonResult<QJsonValue> encode(double v, const CodingContext&);
    static JsonResult<double> decode(const QJsonValue& json, const CodingContext&);
};

// Reading goes through the double coder and narrows the result, so a wrong JSON type gives the
// same error for both.
template <>
struct JsonCoder<float> {
    static JsonResult<QJsonValue> encode(float v, const CodingContext& c);
    static JsonResult<float> decode(const QJsonValue& json, const CodingContext& c)
    {
        return JsonCoder<double>::decode(json, c).map([](double d) { return float(d); });
    }
};

// QJsonValue keeps a qint64 as an integer, so values above 2^53, which a double cannot all hold,
// survive writing. Reading refuses fractions and numbers outside the 64-bit range.
template <>
struct JsonCoder<qint64> {
    static JsonResult<QJsonValue> encode(qint64 v, const CodingContext&) { return QJsonValue(v); }
    static JsonResult<qint64> decode(const QJsonValue& json, const CodingContext&);
};

// Reading shares the whole-number test of qint64 and adds the narrower limits of int.
template <>
struct JsonCoder<int> {
    static JsonResult<QJsonValue> encode(int v, const CodingContext&) { return QJsonValue(v); }
    static JsonResult<int> decode(const QJsonValue& json, const CodingContext&);
};

template <>
struct JsonCoder<QString> {
    static JsonResult<QJsonValue> encode(const QString& v, const CodingContext&) { return QJsonValue(v); }
    static JsonResult<QString> decode(const QJsonValue& json, const CodingContext&);
};

template <>
struct JsonCoder<QDateTime> {
    static JsonResult<QJsonValue> encode(const QDateTime& v, const CodingContext&);
    static JsonResult<QDateTime> decode(const QJsonValue& json, const CodingContext&);
};

// Binary data travels as Base64 text.
template <>
struct JsonCoder<QByteArray> {
    static JsonResult<QJsonValue> encode(const QByteArray& v, const CodingContext&);
    static JsonResult<QByteArray> decode(const QJsonValue& json, const CodingContext&);
};

// A type-erased JSON value passes through untouched.
template <>
struct JsonCoder<QJsonValue> {
    static JsonResult<QJsonValue> encode(const QJsonValue& v, const CodingContext&) { return v; }
    static JsonResult<QJsonValue> decode(const QJsonValue& json, const CodingContext&) { return json; }
};

// The content is passed through as it stands, so keys inside it are not converted even when the
// context asks for snake case.
template <>
struct JsonCoder<QJsonObject> {
    static JsonResult<QJsonValue> encode(const QJsonObject& v, const CodingContext&) { return v; }
    static JsonResult<QJsonObject> decode(const QJsonValue& json, const CodingContext&);
};

// Enumerations travel as the text from their KAIRU_ENUM_TEXT table, so renaming an enumerator
// leaves stored data readable, while changing its text does not.
template <TextEnum E>
struct JsonCoder<E> {
    static JsonResult<QJsonValue> encode(E v, const CodingContext&)
    {
        // Empty text means that no table row holds the value, for instance after a cast from an
        // integer. Failing here keeps an unreadable "" out of the output.
        const QString text = enumToString(v);
        if (text.isEmpty())
            return tl::unexpected(CodingError{CodingError::Kind::invalidValue, QStringLiteral("value has no text"), {}});
        return QJsonValue(text);
    }
    static JsonResult<E> decode(const QJsonValue& json, const CodingContext&)
    {
        if (!json.isString())
            return tl::unexpected(json::detail::typeMismatch("a string", json));
        // The match is exact: if the table says "light", then "Light" is an unknown case and
        // fails.
        if (auto v = enumFromString<E>(json.toString()))
            return *v;
        return tl::unexpected(CodingError{CodingError::Kind::dataCorrupted,
                                          QStringLiteral("unknown case \"") + json.toString() + u'"', {}});
    }
};

// Serves optionals outside record fields, such as list elements, where an empty one must keep its
// place: the values 1, empty, 3 become [1,null,3]. The record coder handles empty fields itself
// and leaves them out.
template <typename T>
struct JsonCoder<std::optional<T>> {
    static JsonResult<QJsonValue> encode(const std::optional<T>& v, const CodingContext& c)
    {
        if (!v)
            return QJsonValue(QJsonValue::Null);
        return encodeJson(*v, c);
    }
    static JsonResult<std::optional<T>> decode(const QJsonValue& json, const CodingContext& c)
    {
        if (json.isNull() || json.isUndefined())
            return std::optional<T>{};
        return decodeJson<T>(json, c).map([](T&& v) { return std::optional<T>(std::move(v)); });
    }
};

// Strict in both directions: one failing element fails the whole list, and its index goes into the
// path. IgnoreFailure is the lenient counterpart for reading.
template <typename T>
struct JsonCoder<QList<T>> {
    static JsonResult<QJsonValue> encode(const QList<T>& list, const CodingContext& c)
    {
        QJsonArray array;
        for (qsizetype i = 0; i < list.size(); ++i) {
            auto item = encodeJson(list[i], c);
            if (!item)
                return tl::unexpected(item.error().at(QString::number(i)));
            array.append(*item);
        }
        return array;
    }
    static JsonResult<QList<T>> decode(const QJsonValue& json, const CodingContext& c)
    {
        if (!json.isArray())
            return tl::unexpected(json::detail::typeMismatch("an array", json));
        const QJsonArray array = json.toArray();
        QList<T> list;
        list.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            auto item = decodeJson<T>(array[i], c);
            // A failure in the third element's startDate gets the path "2.startDate" here, and a
            // record field "items" around the list makes it "items.2.startDate".
            if (!item)
                return tl::unexpected(item.error().at(QString::number(i)));
            list.append(std::move(*item));
        }
        return list;
    }
};

// Maps keep their keys exactly as they stand: only record field names are converted.
template <typename Map>
struct JsonMapCoder {
    using V = typename Map::mapped_type;
    // A failing entry ends the whole map, and its key becomes part of the error path.
    static JsonResult<QJsonValue> encode(const Map& map, const CodingContext& c)
    {
        QJsonObject object;
        for (auto it = map.begin(); it != map.end(); ++it) {
            auto item = encodeJson(it.value(), c);
            if (!item)
                return tl::unexpected(item.error().at(it.key()));
            object.insert(it.key(), *item);
        }
        return object;
    }
    // Like a list, a map is read whole or not at all. Values still decode with the context, so
    // records stored in a map do get their field names converted.
    static JsonResult<Map> decode(const QJsonValue& json, const CodingContext& c)
    {
        if (!json.isObject())
            return tl::unexpected(json::detail::typeMismatch("an object", json));
        const QJsonObject object = json.toObject();
        Map map;
        for (auto it = object.begin(); it != object.end(); ++it) {
            auto item = decodeJson<V>(it.value(), c);
            if (!item)
                return tl::unexpected(item.error().at(it.key()));
            map.insert(it.key(), std::move(*item));
        }
        return map;
    }
};

// Both map types share one coder. Only QString keys are covered, since a JSON object's keys are
// strings.
template <typename V>
struct JsonCoder<QMap<QString, V>> : JsonMapCoder<QMap<QString, V>> {};
template <typename V>
struct JsonCoder<QHash<QString, V>> : JsonMapCoder<QHash<QString, V>> {};

// A list read leniently: elements that fail to decode are skipped, the rest keep their order.
template <typename T>
struct IgnoreFailure {
    QList<T> wrappedValue;
    friend bool operator==(const IgnoreFailure&, const IgnoreFailure&) = default;
};

// Lenient on reading elements only: [1,"x",3] read as int gives 1 and 3, but a value that is not
// an array still fails, and so does writing an element that cannot be encoded.
template <typename T>
struct JsonCoder<IgnoreFailure<T>> {
    static JsonResult<QJsonValue> encode(const IgnoreFailure<T>& v, const CodingContext& c)
    {
        return encodeJson(v.wrappedValue, c);
    }
    static JsonResult<IgnoreFailure<T>> decode(const QJsonValue& json, const CodingContext& c)
    {
        if (!json.isArray())
            return tl::unexpected(json::detail::typeMismatch("an array", json));
        IgnoreFailure<T> result;
        // The error of a skipped element is dropped, so callers cannot tell from the result that
        // anything was left out.
        for (const QJsonValue& element : json.toArray())
            if (auto item = decodeJson<T>(element, c))
                result.wrappedValue.append(std::move(*item));
        return result;
    }
};

// Turns values into compact JSON bytes (no indentation, keys unsorted beyond what QJsonObject does).
class JSONEncoder
{
public:
    // The class has no constructor, so encoder() can set this member by brace initialisation;
    // adding a constructor or a member before it would affect that.
    KeyCoding keyEncodingStrategy = KeyCoding::useDefaultKeys;

    // Stops at the QJsonValue, for callers that want to place the result inside other JSON before
    // it becomes bytes.
    template <typename T>
    JsonResult<QJsonValue> encodeValue(const T& value) const
    {
        return encodeJson(value, CodingContext{keyEncodingStrategy});
    }

    // Serialises only after the whole value has been encoded; an error passes through map
    // untouched.
    template <typename T>
    JsonResult<QByteArray> encode(const T& value) const
    {
        return encodeValue(value).map(&JSONEncoder::serialize);
    }

    static QByteArray serialize(const QJsonValue& value);
};

// Reads in two steps, bytes to QJsonValue and then to the wanted type. A syntax error thus shows
// up before any coder runs, and it carries no field path.
class JSONDecoder
{
public:
    KeyCoding keyDecodingStrategy = KeyCoding::useDefaultKeys;

    // Starts from JSON that is already parsed, such as a QJsonValue member that a record carried
    // through unread.
    template <typename T>
    JsonResult<T> decodeValue(const QJsonValue& json) const
    {
        return decodeJson<T>(json, CodingContext{keyDecodingStrategy});
    }

    template <typename T>
    JsonResult<T> decode(const QByteArray& data) const
    {
        return parse(data).and_then([this](const QJsonValue& json) { return decodeValue<T>(json); });
    }

    static JsonResult<QJsonValue> parse(const QByteArray& data);
};

// The app's one pair of coder settings: snake-case keys outside, ISO-8601 dates. Each call makes a new coder,
// so no caller can reconfigure another's.
JSONEncoder encoder();
JSONDecoder decoder();

// Encoding with the app's settings; empty bytes (or text) when the value cannot be encoded.
template <typename T>
QByteArray toData(const T& value)
{
    // The reason for a failure is lost here; call encoder().encode() where it matters. Empty bytes
    // cannot be mistaken for a result, because even an empty string is written as two quotes.
    return encoder().encode(value).value_or(QByteArray());
}

template <typename T>
QString toJSON(const T& value)
{
    return QString::fromUtf8(toData(value));
}

} // namespace kairu
