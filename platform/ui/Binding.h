#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>

namespace kairu::ui {

// A value a view shows and changes but does not own: `get` reads the owner's value when the view mirrors
// it, `set` writes the user's change back. The owner tells the view of its own changes with `scheduleSync`.
template <typename T> struct Binding
{
    std::function<T()> get;
    std::function<void(const T&)> set;

    // Always `value`; changes are dropped.
    static Binding constant(T value)
    {
        return {[value] { return value; }, [](const T&) {}};
    }
    // Over a variable that outlives the binding.
    static Binding to(T& storage)
    {
        return {[&storage] { return storage; }, [&storage](const T& value) { storage = value; }};
    }
    // Over a value the binding itself keeps, shared by its copies.
    static Binding state(T initial)
    {
        auto storage = std::make_shared<T>(std::move(initial));
        return {[storage] { return *storage; }, [storage](const T& value) { *storage = value; }};
    }
};

// One element of a bound collection, by position: a read takes the element as the collection holds it at
// that moment, a write replaces it and writes the whole collection back. A position outside the collection
// reads a default element and drops writes, so a row that outlives its element does no harm.
template <typename Collection>
Binding<typename Collection::value_type> elementBinding(Binding<Collection> collection, std::ptrdiff_t index)
{
    using Element = typename Collection::value_type;
    const auto inside = [index](const Collection& items) {
        return index >= 0 && index < std::ptrdiff_t(std::size(items));
    };
    return {[collection, index, inside]() -> Element {
                const Collection items = collection.get();
                return inside(items) ? Element(*std::next(std::begin(items), index)) : Element{};
            },
            [collection, index, inside](const Element& value) {
                Collection items = collection.get();
                if (!inside(items))
                    return;
                *std::next(std::begin(items), index) = value;
                collection.set(items);
            }};
}

} // namespace kairu::ui
