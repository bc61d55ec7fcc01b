#pragma once

#include "app/settings/types/UserSettingOptional.h"

#include <QString>
#include <functional>
#include <type_traits>

namespace kairu {

// The profile editor's working overrides, as a page reads and writes them: every write replaces the whole
// record.
struct SettingOverridesBinding
{
    std::function<UserSettingOptional()> get;
    std::function<void(const UserSettingOptional&)> set;
};

// A setting's value as the row's default text shows it: "true" or "false", decimal digits, an enumeration's
// stored text; empty for a type that has no such text.
template <typename T> QString settingValueDescription(const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value ? QStringLiteral("true") : QStringLiteral("false");
    else if constexpr (std::is_integral_v<T>)
        return QString::number(value);
    else if constexpr (std::is_enum_v<T>)
        return toString(value);
    else
        return {};
}

// One overridable per-profile setting: which field of the overrides it is, what it is called, where its
// default comes from, and the working overrides it writes. A row owns nothing: everything it shows is read
// from here each time.
template <typename T> struct SettingCustomizableParams
{
    UserSettingKeyPath<T> keyPath{};
    QString title{}; // a localisation key
    // Supplies the default shown beside the override; an unset field falls back to the built-in value.
    UserSettingOptional defaultSetting{};
    // The overrides as the editor opened them; carried for the pages, read by no row.
    UserSettingOptional originalSetting{};
    SettingOverridesBinding overrideSetting{};
    bool isDefaultSetting = false;
    std::function<void(const T&)> onChange{};
    std::function<void(bool)> onCustomizeChange{};

    UserSettingOptional overrides() const { return overrideSetting.get(); }

    // The control is live on the default profile, and on another one while the profile holds its own value.
    bool isEnabled() const { return isDefaultSetting || (overrides().*keyPath).has_value(); }
    // What the profile inherits: the default record's value, else the built-in one.
    T inheritedValue() const { return defaultSetting.fallbackToSystemDefaultValueIfNotExist(keyPath); }
    QString defaultValue() const { return settingValueDescription(inheritedValue()); }
    // What the control shows: the profile's own value, else the inherited one.
    T effectiveValue() const
    {
        const std::optional<T> own = overrides().*keyPath;
        return own ? *own : inheritedValue();
    }

    // The custom check box: on starts the profile's own value at the inherited one, off unsets it.
    void setCustom(bool on) const
    {
        if (onCustomizeChange)
            onCustomizeChange(on);
        write(on ? std::optional<T>(inheritedValue()) : std::nullopt);
    }
    // A switch or picker choice: the host hears of it before it is stored.
    void change(const T& value) const
    {
        if (onChange)
            onChange(value);
        write(value);
    }
    // Stores the profile's own value without telling the host (the integer field's step).
    void store(const T& value) const { write(value); }

private:
    void write(const std::optional<T>& value) const
    {
        UserSettingOptional record = overrides();
        record.*keyPath = value;
        overrideSetting.set(record);
    }
};

} // namespace kairu
