#pragma once

#include "app/preferences/SettingCustomizableParams.h"

namespace kairu {

// What the profile editor hands each page that edits the profile's overrides. The two records are copies;
// the binding is the one way back into the editor's working overrides.
struct ProfileDetailViewParams
{
    // The default profile's stored overrides: the defaults shown beside each row.
    UserSettingOptional defaultSetting{};
    // The profile's overrides as the editor opened them.
    UserSettingOptional originalSetting{};
    SettingOverridesBinding overrideSetting{};
    bool isDefaultSetting = false;

    // One row's parameters over these, writing through the same binding.
    template <typename T>
    SettingCustomizableParams<T> toCustomParams(UserSettingKeyPath<T> keyPath, const QString& title,
                                                std::function<void(const T&)> onChange = {},
                                                std::function<void(bool)> onCustomizeChange = {}) const
    {
        return SettingCustomizableParams<T>{keyPath,
                                            title,
                                            defaultSetting,
                                            originalSetting,
                                            overrideSetting,
                                            isDefaultSetting,
                                            std::move(onChange),
                                            std::move(onCustomizeChange)};
    }
};

} // namespace kairu
