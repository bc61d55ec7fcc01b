#pragma once

#include "app/settings/types/UserSettingOptional.h"

namespace kairu {

// Reads the synced setting in force now, named by its overlay field:
// `container[&UserSettingOptional::sessionDuration]` gives minutes as a qint64.
class SettingModelContainable
{
public:
    virtual ~SettingModelContainable() = default;

    template <typename T> T operator[](UserSettingKeyPath<T> keyPath) const { return value(keyPath); }

    // One overload per value type of the synced settings.
    virtual qint64 value(UserSettingKeyPath<qint64> keyPath) const = 0;
    virtual bool value(UserSettingKeyPath<bool> keyPath) const = 0;
    virtual QString value(UserSettingKeyPath<QString> keyPath) const = 0;
    virtual QStringList value(UserSettingKeyPath<QStringList> keyPath) const = 0;
    virtual WebsiteBlockerType value(UserSettingKeyPath<WebsiteBlockerType> keyPath) const = 0;
    virtual QJsonObject value(UserSettingKeyPath<QJsonObject> keyPath) const = 0;
};

// The length of a focus session now in force, in seconds.
class WithComputableSessionDuration
{
public:
    virtual ~WithComputableSessionDuration() = default;
    virtual qint64 sessionDurationSecond() const = 0;
};

} // namespace kairu
