#pragma once

#include "app/model/record/CanonicalText.h"
#include "platform/codable/Json.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <optional>
#include <tuple>
#include <type_traits>

// Records list their fields once: `jsonFields()` for records with a JSON form, `fields()` (same
// `kairu::field` entries) for those without. Equality, hashing and the overlay operations all walk that one
// list, so a field added to a record reaches every operation.

namespace kairu {

template <typename T>
concept FieldListRecord = requires
{
    T::fields();
};

template <typename T>
concept HasFieldList = JsonRecord<T> || FieldListRecord<T>;

template <HasFieldList T> constexpr auto recordFields()
{
    if constexpr (JsonRecord<T>)
        return T::jsonFields();
    else
        return T::fields();
}

template <typename T> bool fieldEqual(const T& a, const T& b);

namespace record::detail {

template <typename T> struct IsList : std::false_type
{
};
template <typename T> struct IsList<QList<T>> : std::true_type
{
};

inline size_t combine(size_t seed, size_t h)
{
    return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

} // namespace record::detail

// Texts compare canonically, optionals by presence then value, lists element by element in order.
template <typename T> bool fieldEqual(const T& a, const T& b)
{
    if constexpr (std::is_same_v<T, QString>) {
        return canonicalEqual(a, b);
    } else if constexpr (json::detail::IsOptional<T>::value) {
        if (a.has_value() != b.has_value())
            return false;
        return !a || fieldEqual(*a, *b);
    } else if constexpr (record::detail::IsList<T>::value) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (!fieldEqual(a[i], b[i]))
                return false;
        return true;
    } else {
        return a == b;
    }
}

template <typename T> size_t fieldHash(const T& value, size_t seed)
{
    using record::detail::combine;
    // Qt's own overloads stay in reach even where a qHash of this namespace was declared first.
    using ::qHash;
    if constexpr (std::is_same_v<T, QString>) {
        return combine(seed, canonicalHash(value));
    } else if constexpr (json::detail::IsOptional<T>::value) {
        // The presence marker keeps an absent value apart from every present one.
        seed = combine(seed, value.has_value() ? 1 : 0);
        return value ? fieldHash(*value, seed) : seed;
    } else if constexpr (record::detail::IsList<T>::value) {
        seed = combine(seed, size_t(value.size()));
        for (const auto& item : value)
            seed = fieldHash(item, seed);
        return seed;
    } else if constexpr (std::is_same_v<T, double>) {
        return combine(seed, qHash(value == 0.0 ? 0.0 : value)); // -0 equals 0, so it hashes alike
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return combine(
            seed, qHash(value.isValid() ? value.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min()));
    } else if constexpr (std::is_enum_v<T>) {
        return combine(seed, qHash(std::underlying_type_t<T>(value)));
    } else {
        return combine(seed, qHash(value, 0));
    }
}

template <HasFieldList T> bool recordEqual(const T& a, const T& b)
{
    return std::apply([&](const auto&... f) { return (fieldEqual(a.*(f.member), b.*(f.member)) && ...); },
                      recordFields<T>());
}

template <HasFieldList T> size_t recordHash(const T& value, size_t seed)
{
    std::apply([&](const auto&... f) { ((seed = fieldHash(value.*(f.member), seed)), ...); },
               recordFields<T>());
    return seed;
}

} // namespace kairu

// Gives a record `==` and `qHash` over its field list. Use inside the record's struct.
#define KAIRU_RECORD_EQUALITY(T)                                                                             \
    friend bool operator==(const T& a, const T& b)                                                           \
    {                                                                                                        \
        return ::kairu::recordEqual(a, b);                                                                   \
    }                                                                                                        \
    friend size_t qHash(const T& value, size_t seed = 0)                                                     \
    {                                                                                                        \
        return ::kairu::recordHash(value, seed);                                                             \
    }
