#pragma once

#include "platform/codable/EnumText.h"

namespace kairu {

// The page a shared component is shown on, so it can behave according to it.
enum class ComponentPosition {
    AnalyticsPage, // the analytics screen
    GlobalPage,    // the main screens, such as the calendar day screen
    ProjectPage    // a category's page
};
KAIRU_ENUM_TEXT(ComponentPosition, {ComponentPosition::AnalyticsPage, "AnalyticsPage"},
                {ComponentPosition::GlobalPage, "GlobalPage"},
                {ComponentPosition::ProjectPage, "ProjectPage"})

} // namespace kairu
