#pragma once

#include "platform/codable/EnumText.h"

namespace kairu {

// The kind of page a shared component is shown on.
enum class ComponentPosition { AnalyticsPage, GlobalPage, ProjectPage };
KAIRU_ENUM_TEXT(ComponentPosition, {ComponentPosition::AnalyticsPage, "AnalyticsPage"},
                {ComponentPosition::GlobalPage, "GlobalPage"},
                {ComponentPosition::ProjectPage, "ProjectPage"})

} // namespace kairu
