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

// One window-tracker rule.
struct WindowTrackerCombination
{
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

} // namespace kairu
