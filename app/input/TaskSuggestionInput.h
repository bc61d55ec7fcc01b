#pragma once

#include "app/model/project/Project.h"

#include <QString>

namespace kairu {

// The values of the intention input with suggestion boxes; its widget joins with the input issue.
namespace TaskSuggestionInput {

// A past intention offered again, with the category it was worked on under.
struct SessionSuggestion
{
    QString suggestion;
    Project project;

    friend bool operator==(const SessionSuggestion&, const SessionSuggestion&) = default;
};

} // namespace TaskSuggestionInput

} // namespace kairu
