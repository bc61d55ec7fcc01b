/*
 * Maps each blocker type to a localisation key and resolves that key to the label shown to the
 * user.
 */
#include "app/settings/types/WebsiteBlockerType.h"

#include "app/model/Localization.h"

namespace kairu {

QString labelKey(WebsiteBlockerType type)
{
    switch (type) {
    case WebsiteBlockerType::DenyList:
        return QStringLiteral("$deny_list");
    case WebsiteBlockerType::AllowList:
        return QStringLiteral("$allow_list");
    }
    // Reached just by a value outside the enum.
    return {};
}

QString description(WebsiteBlockerType type)
{
    return localizedString(labelKey(type));
}

} // namespace kairu
