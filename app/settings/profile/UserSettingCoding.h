/*
 * Encodes and decodes a record by folding over the tuple from `T::jsonFields()`, one lambda call
 * per field in declaration order. Both directions keep the first error and turn the remaining
 * calls into no-ops, so the caller gets a complete result or one error, never a partial record.
 * Encoding writes only the stored key; the second spelling from `aliasOf` matters only when
 * decoding.
 */
#pragma once

#include "platform/codable/Json.h"

#include <QHash>

// The JSON form shared by `UserSetting` and `UserSettingOptional`: the shared coders' rules (snake-case keys
// outside, unset optionals write no key, unknown keys ignored), plus one thing they lack: a field whose
// stored key differs from its name is also found under its name, so a value written under either is never
// lost.

namespace kairu::usersetting {

// The field name to look for when nothing stands under the stored key (camel case), or null.
const char* aliasOf(const char* storedKey);

template <JsonRecord T> struct Coder
{
    // Converted once per record type and then shared. Position i belongs to field i of
    // `jsonFields()`, and `encode` relies on that order.
    static const QStringList& snakeKeys()
    {
        static const QStringList keys = [] {
            QStringList out;
            std::apply(
                [&](const auto&... f) { ((out << json::toSnakeCase(QString::fromLatin1(f.name))), ...); },
                T::jsonFields());
            return out;
        }();
        return keys;
    }

    static JsonResult<QJsonValue> encode(const T& value, const CodingContext& context)
    {
        QJsonObject object;
        std::optional<CodingError> error;
        int index = 0;
        std::apply(
            [&](const auto&... f) {
                (
                    [&] {
                        // Advanced before any early return, so a skipped field still uses up its
                        // position: if the second of three fields is unset, the third still reads
                        // `snakeKeys()[2]`.
                        const int i = index++;
                        const auto& member = value.*(f.member);
                        using M = std::remove_cvref_t<decltype(member)>;
                        if constexpr (json::detail::IsOptional<M>::value) {
                            if (!member)
                                return;
                        }
                        // A fold over the fields cannot be broken off, so later calls return here
                        // and the first error survives.
                        if (error)
                            return;
                        const QString key = context.keys == KeyCoding::snakeCase
                                                ? snakeKeys()[i]
                                                : QString::fromLatin1(f.name);
                        auto encoded = encodeJson(member, context);
                        if (!encoded)
                            error = encoded.error().at(key);
                        else
                            object.insert(key, *encoded);
                    }(),
                    ...);
            },
            T::jsonFields());
        if (error)
            return tl::unexpected(*error);
        return object;
    }

    static JsonResult<T> decode(const QJsonValue& json, const CodingContext& context)
    {
        if (!json.isObject())
            return tl::unexpected(json::detail::typeMismatch("an object", json));
        const QJsonObject object = json.toObject();
        // Keys are converted once up front, so the lookups can use the field's own name whichever
        // key coding is in use. If two keys convert to the same name, the one inserted later wins.
        QHash<QString, QJsonValue> byName;
        for (auto it = object.begin(); it != object.end(); ++it)
            byName.insert(json::detail::convertedKey(it.key(), context.keys), it.value());
        const auto lookup = [&](const char* name) {
            // Undefined stands for an absent key, which keeps it apart from an explicit null; the
            // error kind below depends on the difference.
            return byName.value(QString::fromLatin1(name), QJsonValue(QJsonValue::Undefined));
        };

        T value{};
        std::optional<CodingError> error;
        std::apply(
            [&](const auto&... f) {
                (
                    [&] {
                        if (error)
                            return;
                        auto& member = value.*(f.member);
                        using M = std::remove_cvref_t<decltype(member)>;
                        QJsonValue raw = lookup(f.name);
                        // A null under the stored key also leads to the alias, but a real value
                        // there wins over the alias. The alias replaces `raw` only when it holds a
                        // value, so otherwise `raw` still tells null from absent.
                        if (raw.isUndefined() || raw.isNull()) {
                            if (const char* alias = aliasOf(f.name)) {
                                const QJsonValue other = lookup(alias);
                                if (!other.isUndefined() && !other.isNull())
                                    raw = other;
                            }
                        }
                        if (raw.isUndefined() || raw.isNull()) {
                            // An unset optional is a normal result. For any other member type a
                            // missing value fails the whole decode, even if the record's
                            // initializer gives that member a default.
                            if constexpr (json::detail::IsOptional<M>::value) {
                                member = std::nullopt;
                            } else {
                                error =
                                    CodingError{raw.isNull() ? CodingError::Kind::valueNotFound
                                                             : CodingError::Kind::keyNotFound,
                                                QStringLiteral("missing value"), QString::fromLatin1(f.name)};
                            }
                            return;
                        }
                        // A value of the wrong type is an error even for an optional field; only
                        // null or absence reads as unset.
                        auto decoded = decodeJson<M>(raw, context);
                        if (!decoded)
                            error = decoded.error().at(QString::fromLatin1(f.name));
                        else
                            member = std::move(*decoded);
                    }(),
                    ...);
            },
            T::jsonFields());
        if (error)
            return tl::unexpected(*error);
        return value;
    }
};

} // namespace kairu::usersetting
