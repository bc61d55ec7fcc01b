#pragma once

#include "platform/codable/Json.h"

namespace kairu {

// What the window tracker suggests when its keyword is seen: an intention and a category.
struct WindowTrackerSuggestion
{
    QString intention;
    QString projectId;

    static constexpr auto jsonFields()
    {
        return std::tuple{field("intention", &WindowTrackerSuggestion::intention),
                          field("projectId", &WindowTrackerSuggestion::projectId)};
    }
    friend bool operator==(const WindowTrackerSuggestion&, const WindowTrackerSuggestion&) = default;
};

// One window-tracker rule. Its id is the list row's identity: hashing takes it alone, equality every text.
struct WindowTrackerCombination
{
    // A rule with a new random id in canonical UUID form.
    static WindowTrackerCombination make(const QString& keyword, const QString& intention, const QString& projectId);

    QString id;
    QString keyword;
    WindowTrackerSuggestion windowTrackerSuggestion;

    static constexpr auto jsonFields()
    {
        return std::tuple{
            field("id", &WindowTrackerCombination::id), field("keyword", &WindowTrackerCombination::keyword),
            field("windowTrackerSuggestion", &WindowTrackerCombination::windowTrackerSuggestion)};
    }
    friend bool operator==(const WindowTrackerCombination&, const WindowTrackerCombination&) = default;
};

inline size_t qHash(const WindowTrackerCombination& rule, size_t seed = 0)
{
    return qHash(rule.id, seed);
}

// The rules stored as `data`, each readable one kept in order; `damaged` tells whether any part of it did
// not read (bad JSON, not a list, or a rule with a key missing or of the wrong type).
QList<WindowTrackerCombination> readableWindowTrackers(const QByteArray& data, bool* damaged);

} // namespace kairu
