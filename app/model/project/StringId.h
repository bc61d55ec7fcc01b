#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <concepts>
#include <optional>

namespace kairu {

// A value identified by a text id.
template <typename T>
concept StringId = requires(const T& t)
{
    {
        t.id
        } -> std::convertible_to<QString>;
};

// Items of the drag-and-drop sortable list: compared for equality, reordered by rewriting `order`.
template <typename T>
concept ListSortAndDragDrop = StringId<T> && std::equality_comparable<T> && requires(T& t)
{
    {
        t.order
        } -> std::convertible_to<std::optional<double>>;
    t.order = std::optional<double>(1.0);
};

// Id → value; when two values share an id the later one wins.
template <StringId T> QHash<QString, T> keyById(const QList<T>& values)
{
    QHash<QString, T> map;
    map.reserve(values.size());
    for (const T& value : values)
        map.insert(value.id, value);
    return map;
}

} // namespace kairu
