#pragma once

#include "app/settings/profile/SettingModelContainer.h"

namespace kairu {

// A value read on the main thread.
template <typename T> class MainActorRepositoryGetter
{
public:
    virtual ~MainActorRepositoryGetter() = default;
    virtual T get() const = 0;
};

// One synced setting as it is in force now.
template <typename T> class SettingModelContainerRepository final : public MainActorRepositoryGetter<T>
{
public:
    SettingModelContainerRepository(SettingModelContainer& settingModelContainer,
                                    UserSettingKeyPath<T> selectionKeyPath)
        : m_settingModelContainer(&settingModelContainer), m_selectionKeyPath(selectionKeyPath)
    {
    }
    T get() const override { return (*m_settingModelContainer)[m_selectionKeyPath]; }

private:
    SettingModelContainer* m_settingModelContainer;
    const UserSettingKeyPath<T> m_selectionKeyPath;
};

// One synced setting of a group that the active profile overrides only while it switches the group on.
template <typename T>
class SettingModelContainerFallbackRepository final : public MainActorRepositoryGetter<T>
{
public:
    SettingModelContainerFallbackRepository(SettingModelContainer& settingModelContainer,
                                            UserSettingKeyPath<T> selectionKeyPath,
                                            UserSettingKeyPath<bool> enabledKeyPath)
        : m_settingModelContainer(&settingModelContainer), m_selectionKeyPath(selectionKeyPath),
          m_enabledKeyPath(enabledKeyPath)
    {
    }
    T get() const override
    {
        return m_settingModelContainer->fallbackToDefaultValueByBooleanKeypath(m_enabledKeyPath,
                                                                               m_selectionKeyPath);
    }

private:
    SettingModelContainer* m_settingModelContainer;
    const UserSettingKeyPath<T> m_selectionKeyPath;
    const UserSettingKeyPath<bool> m_enabledKeyPath;
};

} // namespace kairu
