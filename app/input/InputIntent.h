#pragma once

#include "app/input/DurationSuggestionBoxVariant.h"
#include "app/store/ProjectSuggestionBoxVariant.h"

#include <QList>
#include <variant>

namespace kairu {

// What the intention field suggests at the moment; the duration and category lists travel with it until
// the next fetch copies them into their box.
class InputIntent
{
public:
    struct Duration
    {
        QList<DurationSuggestionBoxVariant> items;
        friend bool operator==(const Duration&, const Duration&) = default;
    };
    struct Project
    {
        QList<ProjectSuggestionBoxVariant> items;
        friend bool operator==(const Project&, const Project&) = default;
    };
    // Past intentions, fetched from the store when the box is filled.
    struct History
    {
        friend bool operator==(const History&, const History&) = default;
    };
    using Value = std::variant<Duration, Project, History>;

    template <class Case>
    requires std::is_constructible_v<Value, Case> InputIntent(Case intent)
        : m_value(std::move(intent)) // NOLINT: a case is an intent
    {
    }

    const Value& value() const { return m_value; }
    const QList<DurationSuggestionBoxVariant>* durations() const;
    const QList<ProjectSuggestionBoxVariant>* projects() const;
    bool isHistory() const { return std::holds_alternative<History>(m_value); }

    // The same case with equal lists, element by element.
    friend bool operator==(const InputIntent&, const InputIntent&) = default;

private:
    Value m_value;
};

} // namespace kairu
