/*
 * Two-state category status paired with the text each state is written as.
 */
#pragma once

#include "platform/codable/EnumText.h"

namespace kairu {

enum class ProjectStatus { archived, active };

KAIRU_ENUM_TEXT(ProjectStatus, {ProjectStatus::archived, "archived"}, {ProjectStatus::active, "active"})

} // namespace kairu
