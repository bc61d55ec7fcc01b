#pragma once

namespace kairu {

// The page a shared component is shown on, so it can behave according to it.
enum class ComponentPosition {
    AnalyticsPage, // the analytics screen
    GlobalPage,    // the main screens, such as the calendar day screen
    ProjectPage    // a category's page
};

} // namespace kairu
