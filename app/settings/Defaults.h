#pragma once

#include "app/settings/UserDefaultPrefKey.h"
#include "platform/defaults/Replaceable.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/defaults/UserDefaultsRepository.h"

#include <memory>
#include <optional>

namespace kairu {

// The one standard defaults domain of the process, shared by the preferences, the session engine and the
// profile store; replacing it redirects all of them.
class Defaults
{
public:
    static std::shared_ptr<UserDefaults> standard() { return UserDefaults::standard(); }
    static void setStandard(std::shared_ptr<UserDefaults> domain)
    {
        UserDefaults::setStandard(std::move(domain));
    }

    // A value stored as JSON data under the key; nothing when absent, not data, or not decoding.
    template <typename T> static std::optional<T> parseData(const QString& key)
    {
        return parseDefaultsData<T>(*standard(), key);
    }
};

// A repository of one preference key in the standard domain.
template <typename T>
std::shared_ptr<UserDefaultsRepository<T>> userDefaultsRepository(UserDefaultPrefKey key, T defaultValue)
{
    return std::make_shared<UserDefaultsRepository<T>>(toString(key), std::move(defaultValue),
                                                       Defaults::standard());
}

// The holder of a process-wide, replaceable repository of one preference key, made on first use.
template <typename T> Replaceable<Repository<T>> sharedPreference(UserDefaultPrefKey key, T defaultValue)
{
    return Replaceable<Repository<T>>([key, defaultValue]() -> std::shared_ptr<Repository<T>> {
        return userDefaultsRepository(key, defaultValue);
    });
}

} // namespace kairu
