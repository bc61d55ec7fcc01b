#pragma once

#include <QString>

namespace kairu {

// The confirmations the profile editor sheet asks for.
enum class SettingProfileDetailAlertType {
    confirmCancelChanges,
    confirmDeleteProfile,
};

inline QString rawValue(SettingProfileDetailAlertType type)
{
    switch (type) {
    case SettingProfileDetailAlertType::confirmCancelChanges:
        return QStringLiteral("confirmCancelChanges");
    case SettingProfileDetailAlertType::confirmDeleteProfile:
        return QStringLiteral("confirmDeleteProfile");
    }
    return {};
}

} // namespace kairu
