#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace kairu::ui {

// Runs an action when an observed value changes: each time `see` is given a value that differs from the one
// seen before, the action is called with the new value one event-loop turn later (never inside the update
// that saw it), once per change and in order. The first value is the starting point and calls nothing.
// Pending calls are dropped with the observer or with the context object.
template <typename T> class DataChangeObserver
{
public:
    DataChangeObserver(QObject* context, T value, std::function<void(const T&)> action)
        : m_context(context), m_state(std::make_shared<State>(State{std::move(value), std::move(action)}))
    {
    }

    void see(const T& value)
    {
        if (value == m_state->seen || !m_context)
            return;
        m_state->seen = value;
        QMetaObject::invokeMethod(
            m_context,
            [state = std::weak_ptr<State>(m_state), value] {
                if (auto alive = state.lock())
                    alive->action(value);
            },
            Qt::QueuedConnection);
    }

    const T& seen() const { return m_state->seen; }

private:
    struct State
    {
        T seen;
        std::function<void(const T&)> action;
    };
    QPointer<QObject> m_context;
    std::shared_ptr<State> m_state;
};

// `onDataChange` over an observable property: `read` gives the value, `notify` says it may have changed (the
// app state's setters announce every assignment, equal or not). The action runs as `DataChangeObserver`
// says, with `context`'s lifetime.
template <typename Source, typename Signal, typename Read, typename Action>
void onDataChange(QObject* context, const Source* source, Signal notify, Read read, Action action)
{
    using T = std::decay_t<decltype(read())>;
    auto observer =
        std::make_shared<DataChangeObserver<T>>(context, read(), std::function<void(const T&)>(action));
    QObject::connect(source, notify, context, [observer, read] { observer->see(read()); });
}

} // namespace kairu::ui
