#pragma once

#include "app/model/diff/DiffHasChanged.h"
#include "app/model/record/RecordFields.h"

#include <utility>

// Operations between a record and its overlay, walked over the two field lists side by side. An overlay lists
// the record's fields in the same order under the same names: the identity field (`id`) with the record's
// type, every other field as an optional of the record's type (or the same optional where the record's field
// is one already). An absent overlay field means "unchanged".

namespace kairu::overlay {

namespace detail {

constexpr bool sameName(const char* a, const char* b)
{
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

template <typename M, typename OM>
constexpr bool isIdentity = std::is_same_v<M, OM> && !json::detail::IsOptional<M>::value;

template <typename M, typename OM> const M& valueOf(const OM& overlayValue)
{
    if constexpr (std::is_same_v<M, OM>)
        return overlayValue;
    else
        return *overlayValue;
}

} // namespace detail

// Calls fn(recordField, overlayField) for each pair of fields, in declaration order.
template <HasFieldList R, HasFieldList O, typename F> void forEachPair(F&& fn)
{
    constexpr std::size_t count = std::tuple_size_v<decltype(recordFields<R>())>;
    static_assert(count == std::tuple_size_v<decltype(recordFields<O>())>,
                  "record and overlay differ in fields");
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        constexpr auto rf = recordFields<R>();
        constexpr auto of = recordFields<O>();
        static_assert((detail::sameName(std::get<I>(rf).name, std::get<I>(of).name) && ...),
                      "record and overlay list their fields in different order");
        (fn(std::get<I>(rf), std::get<I>(of)), ...);
    }
    (std::make_index_sequence<count>{});
}

// Every field of `from` copied into the same field of a new `To`: the full overlay of a record, or an overlay
// copied into another overlay type.
template <HasFieldList From, HasFieldList To> To copyFields(const From& from)
{
    To to{};
    forEachPair<From, To>([&](const auto& ff, const auto& tf) { to.*(tf.member) = from.*(ff.member); });
    return to;
}

enum class IdentityFrom { overlay, record };

// The record with every field the overlay holds replaced by the overlay's value.
template <HasFieldList R, HasFieldList O> R merge(const R& record, const O& overlay, IdentityFrom identity)
{
    R out = record;
    forEachPair<R, O>([&](const auto& rf, const auto& of) {
        using M = std::remove_cvref_t<decltype(record.*(rf.member))>;
        using OM = std::remove_cvref_t<decltype(overlay.*(of.member))>;
        const OM& value = overlay.*(of.member);
        if constexpr (detail::isIdentity<M, OM>) {
            if (identity == IdentityFrom::overlay)
                out.*(rf.member) = value;
        } else if (value.has_value()) {
            out.*(rf.member) = detail::valueOf<M>(value);
        }
    });
    return out;
}

// Compares `other` with the receiver (a record or an overlay) field by field. A field differs when the two
// values differ, an absent value being equal only to an absent one; so against a record an absent overlay
// field always counts as changed. The difference carries the receiver's identity and `other`'s value of each
// changed field.
template <HasFieldList L, HasFieldList O> DiffHasChanged<O> diff(const L& receiver, const O& other)
{
    DifferencePayload<O> payload{{}, O{}};
    forEachPair<L, O>([&](const auto& lf, const auto& of) {
        using M = std::remove_cvref_t<decltype(receiver.*(lf.member))>;
        using OM = std::remove_cvref_t<decltype(other.*(of.member))>;
        if constexpr (detail::isIdentity<M, OM>) {
            payload.difference.*(of.member) = receiver.*(lf.member);
        } else {
            const OM mine(receiver.*(lf.member));
            if (!fieldEqual(mine, other.*(of.member))) {
                payload.difference.*(of.member) = other.*(of.member);
                payload.changedKeyPaths << QString::fromLatin1(of.name);
            }
        }
    });
    if (payload.changedKeyPaths.isEmpty())
        return DiffHasChanged<O>::None();
    return DiffHasChanged<O>::Result(std::move(payload));
}

} // namespace kairu::overlay
