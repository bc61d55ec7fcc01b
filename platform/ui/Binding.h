#pragma once

#include <functional>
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

} // namespace kairu::ui
