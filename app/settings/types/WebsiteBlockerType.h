#pragma once

#include "platform/codable/EnumText.h"

#include <QString>

namespace kairu {

// Which website list applies: only the listed sites are blocked, or only the listed sites stay reachable.
enum class WebsiteBlockerType { DenyList, AllowList };

KAIRU_ENUM_TEXT(WebsiteBlockerType, {WebsiteBlockerType::DenyList, "DenyList"},
                {WebsiteBlockerType::AllowList, "AllowList"})

// The localisation key of the case's label ("$deny_list", "$allow_list").
QString labelKey(WebsiteBlockerType type);
// The label in the user's language.
QString description(WebsiteBlockerType type);

} // namespace kairu
