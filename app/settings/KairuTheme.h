/*
 * Defines the theme choice with its stored text and its label; the stored texts are lower case,
 * the labels capitalised.
 */
#pragma once

#include "platform/codable/EnumText.h"

namespace kairu {

// The colour-scheme preference.
enum class KairuTheme { light, dark, system };
KAIRU_ENUM_TEXT(KairuTheme, {KairuTheme::light, "light"}, {KairuTheme::dark, "dark"},
                {KairuTheme::system, "system"})

inline QString displayedText(KairuTheme theme)
{
    switch (theme) {
    case KairuTheme::light:
        return QStringLiteral("Light");
    case KairuTheme::dark:
        return QStringLiteral("Dark");
    // Leaves the switch so the return below serves system and also any value outside the enum.
    case KairuTheme::system:
        break;
    }
    return QStringLiteral("System");
}

} // namespace kairu
