#pragma once

#include "app/model/diff/ChangeDictionary.h"
#include "platform/codable/Json.h"

#include <QDebug>

// Edits of categories, profiles and settings travel as change dictionaries: the properties that differ,
// keyed as in the record's JSON form. A record opts in with `static constexpr bool isDiffable = true;`.
// Keys come from the record's own coder, so a dictionary always matches the JSON form it is applied to.

namespace kairu {

template <typename T>
concept Diffable = JsonRecord<T> && requires
{
    requires T::isDiffable;
};

template <typename T>
concept Identifiable = requires(const T& t)
{
    {
        t.id
        } -> std::convertible_to<QString>;
};

namespace diff::detail {

// A property's value as it is compared and stored: its JSON form (null for an unset optional, so it differs
// from every set value), or nothing when it cannot be encoded.
template <typename M> std::optional<QJsonValue> propertyValue(const M& value)
{
    if constexpr (json::detail::IsOptional<M>::value) {
        if (!value)
            return QJsonValue(QJsonValue::Null);
    }
    auto encoded = encoder().encodeValue(value);
    if (!encoded)
        return std::nullopt;
    return *encoded;
}

// Camel-case name → (snake-case key, value) of every property of a record.
template <JsonRecord T> QHash<QString, std::optional<QJsonValue>> properties(const T& record)
{
    QHash<QString, std::optional<QJsonValue>> out;
    const auto& names = json::detail::fieldNames<T>();
    qsizetype i = 0;
    std::apply(
        [&](const auto&... f) { ((out.insert(names.camel[i++], propertyValue(record.*(f.member)))), ...); },
        T::jsonFields());
    return out;
}

} // namespace diff::detail

template <Diffable T> ChangeDictionary diffed(const T& newer, const Diffable auto& older);

namespace diff::detail {

template <typename M, typename OldRecord>
void diffProperty(ChangeDictionary& out, const QString& camel, const QString& key, const M& value,
                  const OldRecord& older, const QHash<QString, std::optional<QJsonValue>>& oldProperties)
{
    const auto oldIt = oldProperties.constFind(camel);
    const std::optional<QJsonValue> newValue = propertyValue(value);
    if (oldIt != oldProperties.constEnd() && newValue == *oldIt)
        return;
    if constexpr (Diffable<M>) {
        // A nested record of the same type on both sides contributes its own changes, or nothing.
        bool found = false;
        std::apply(
            [&](const auto&... f) {
                (
                    [&] {
                        using OM = std::remove_cvref_t<decltype(older.*(f.member))>;
                        if constexpr (std::is_same_v<OM, M>) {
                            if (!found && QLatin1StringView(f.name) == camel) {
                                found = true;
                                const ChangeDictionary nested = diffed(value, older.*(f.member));
                                if (!nested.isEmpty()) {
                                    QJsonObject object;
                                    for (auto n = nested.begin(); n != nested.end(); ++n)
                                        object.insert(n.key(), n->value_or(QJsonValue(QJsonValue::Null)));
                                    out.insert(key, QJsonValue(object));
                                }
                            }
                        }
                    }(),
                    ...);
            },
            std::remove_cvref_t<OldRecord>::jsonFields());
        if (found)
            return;
    }
    out.insert(key, newValue.value_or(QJsonValue(QJsonValue::Null)));
}

} // namespace diff::detail

// The properties of `newer` that differ from the same-named properties of `older`, with `newer`'s values.
// When anything differs and both carry the same id, "id" is added so the edit finds its record.
template <Diffable T> ChangeDictionary diffed(const T& newer, const Diffable auto& older)
{
    using Old = std::remove_cvref_t<decltype(older)>;
    const auto oldProperties = diff::detail::properties(older);
    const auto& names = json::detail::fieldNames<T>();
    ChangeDictionary out;
    qsizetype i = 0;
    std::apply(
        [&](const auto&... f) {
            ((diff::detail::diffProperty(out, names.camel[i], names.snake[i], newer.*(f.member), older,
                                         oldProperties),
              ++i),
             ...);
        },
        T::jsonFields());
    if (out.isEmpty())
        return out;
    if constexpr (Identifiable<T> && Identifiable<Old>) {
        if (QString(newer.id) == QString(older.id))
            out.insert(QStringLiteral("id"), QJsonValue(QString(newer.id)));
    }
    return out;
}

// The record's JSON form as an object with snake-case keys; empty (with a warning) when it cannot be encoded.
template <Diffable T> QJsonObject toDifferencePayload(const T& record)
{
    auto encoded = encoder().encodeValue(record);
    if (!encoded || !encoded->isObject()) {
        qWarning().noquote() << (encoded ? QStringLiteral("not an object")
                                         : encoded.error().localizedDescription());
        return {};
    }
    return encoded->toObject();
}

// A copy with the changes merged into its JSON form; the record unchanged when the result does not decode.
// Call it qualified (`kairu::apply`): the dictionary's std::optional values make std::apply a candidate too.
template <Diffable T> T apply(const T& record, const ChangeDictionary& changes)
{
    auto encoded = encoder().encodeValue(record);
    if (!encoded || !encoded->isObject())
        return record;
    return decoder().decodeValue<T>(merge(encoded->toObject(), changes)).value_or(record);
}

// `record` with `changes` applied field by field, with no JSON round trip, where that gives exactly what
// decoding its merged JSON form gives: `record` came out of the decoder as it stands (so its other fields
// read back as they are), and each change sets one field under the key the encoder writes for it to a value
// that is neither null nor an object (an object merges into a nested one, a null reads by the field's
// rule). Nothing where that does not hold or a value does not read: then the round trip decides.
template <Diffable T> std::optional<T> appliedFieldwise(const T& record, const ChangeDictionary& changes)
{
    const auto& names = json::detail::fieldNames<T>();
    const QStringList& keys =
        encoder().keyEncodingStrategy == KeyCoding::snakeCase ? names.snake : names.camel;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        const std::optional<QJsonValue>& value = *it;
        if (!value || value->isNull() || value->isUndefined() || value->isObject() ||
            !keys.contains(it.key()))
            return std::nullopt;
    }
    const CodingContext context{decoder().keyDecodingStrategy};
    T out = record;
    bool read = true;
    qsizetype index = 0;
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    const auto change = changes.constFind(keys[index++]);
                    if (!read || change == changes.cend())
                        return;
                    auto& member = out.*(f.member);
                    auto decoded = decodeJson<std::remove_cvref_t<decltype(member)>>(**change, context);
                    if (!decoded)
                        read = false;
                    else
                        member = std::move(*decoded);
                }(),
                ...);
        },
        T::jsonFields());
    if (!read)
        return std::nullopt;
    return out;
}

} // namespace kairu
