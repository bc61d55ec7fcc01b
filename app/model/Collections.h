#pragma once

#include <QList>
#include <QtGlobal>
#include <cmath>
#include <concepts>
#include <initializer_list>
#include <limits>
#include <optional>
#include <tl/expected.hpp>
#include <type_traits>
#include <utility>

// Bounds-checked access and small list operations for random-access containers (QList, std::vector …).

namespace kairu {

template <typename C> using ElementOf = std::remove_cvref_t<decltype(std::declval<const C&>()[0])>;

// The element at `index`, or nothing when the index is absent or out of range.
template <typename C> std::optional<ElementOf<C>> safeAt(const C& items, std::optional<qsizetype> index)
{
    if (!index || *index < 0 || *index >= qsizetype(std::size(items)))
        return std::nullopt;
    return items[*index];
}

// The element `n` positions before the end: 1 is the last one. `n` must lie between 1 and the count.
template <typename C> ElementOf<C> backAt(const C& items, qsizetype n)
{
    Q_ASSERT(n >= 1 && n <= qsizetype(std::size(items)));
    return items[qsizetype(std::size(items)) - n];
}

// Like `backAt`, but nothing when `n` is absent or does not name an element.
template <typename C> std::optional<ElementOf<C>> backSafeAt(const C& items, std::optional<qsizetype> n)
{
    if (!n)
        return std::nullopt;
    return safeAt(items, qsizetype(std::size(items)) - *n);
}

// The elements at the given indices, in the order given; every index must be valid.
template <typename C> QList<ElementOf<C>> atIndices(const C& items, const QList<qsizetype>& indices)
{
    QList<ElementOf<C>> result;
    result.reserve(indices.size());
    for (qsizetype index : indices) {
        Q_ASSERT(index >= 0 && index < qsizetype(std::size(items)));
        result.append(items[index]);
    }
    return result;
}

template <typename C, std::integral... I> QList<ElementOf<C>> atIndices(const C& items, I... indices)
{
    return atIndices(items, QList<qsizetype>{qsizetype(indices)...});
}

// Integers average as a double; an empty collection gives NaN (0 / 0).
template <typename C>
requires std::integral<ElementOf<C>>
double average(const C& items)
{
    double sum = 0;
    for (const auto& item : items)
        sum += double(item);
    const auto count = std::size(items);
    return count == 0 ? std::numeric_limits<double>::quiet_NaN() : sum / double(count);
}

template <typename C>
requires std::floating_point<ElementOf<C>> ElementOf<C> average(const C& items)
{
    using F = ElementOf<C>;
    F sum = 0;
    for (const auto& item : items)
        sum += item;
    const auto count = std::size(items);
    return count == 0 ? std::numeric_limits<F>::quiet_NaN() : sum / F(count);
}

// Consecutive pieces of `size` elements, the last one shorter when the count is not a multiple. A size
// below 1 gives no pieces rather than looping forever.
template <typename C> QList<QList<ElementOf<C>>> chunked(const C& items, qsizetype size)
{
    QList<QList<ElementOf<C>>> chunks;
    if (size < 1)
        return chunks;
    const qsizetype count = qsizetype(std::size(items));
    for (qsizetype start = 0; start < count; start += size) {
        QList<ElementOf<C>> chunk;
        const qsizetype end = std::min(count, start + size);
        chunk.reserve(end - start);
        for (qsizetype i = start; i < end; ++i)
            chunk.append(items[i]);
        chunks.append(std::move(chunk));
    }
    return chunks;
}

// Calls `body(index, element)` for every element in order, letting it change the element in place. A body
// returning `tl::expected<void, E>` stops the walk at its first error, which is passed on; the elements
// already changed stay changed.
template <typename C, typename F> auto mutateEach(C& items, F&& body)
{
    using R = std::invoke_result_t<F&, qsizetype, decltype(items[0])>;
    const qsizetype count = qsizetype(std::size(items));
    if constexpr (std::is_void_v<R>) {
        for (qsizetype i = 0; i < count; ++i)
            body(i, items[i]);
    } else {
        for (qsizetype i = 0; i < count; ++i) {
            R result = body(i, items[i]);
            if (!result)
                return result;
        }
        return R{};
    }
}

// The (index, element) pairs of a list, in order.
template <typename C> QList<std::pair<qsizetype, ElementOf<C>>> itemWithIndices(const C& items)
{
    QList<std::pair<qsizetype, ElementOf<C>>> pairs;
    pairs.reserve(qsizetype(std::size(items)));
    for (qsizetype i = 0; i < qsizetype(std::size(items)); ++i)
        pairs.append({i, items[i]});
    return pairs;
}

} // namespace kairu
