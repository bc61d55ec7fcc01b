/*
 * Defines the suggestion choice with its stored text, an id equal to that text, and a key for its
 * label.
 */
#pragma once

#include "platform/codable/EnumText.h"

namespace kairu {

// Which earlier intentions the intention field suggests.
enum class ShowSuggestionVariant { All, ActiveProject, None };
// All comes first on purpose of use: PreferenceReader::variant falls back to the first case.
KAIRU_ENUM_TEXT(ShowSuggestionVariant, {ShowSuggestionVariant::All, "All"},
                {ShowSuggestionVariant::ActiveProject, "ActiveProject"},
                {ShowSuggestionVariant::None, "None"})

inline QString id(ShowSuggestionVariant variant)
{
    return toString(variant);
}

// A localisation key.
inline QString displayedString(ShowSuggestionVariant variant)
{
    switch (variant) {
    case ShowSuggestionVariant::ActiveProject:
        // The label key says category although the case and its stored text say ActiveProject.
        return QStringLiteral("$active_category");
    case ShowSuggestionVariant::None:
        return QStringLiteral("$none");
    case ShowSuggestionVariant::All:
        break;
    }
    return QStringLiteral("$all");
}

} // namespace kairu
