#pragma once

#include "app/settings/profile/SettingModelContainable.h"
#include "app/settings/types/Profile.h"
#include "app/shell/types/MainActorResettable.h"

#include <QHash>
#include <QObject>
#include <memory>

namespace kairu {

class ToastManagable;
class UserDefaults;

// The one store of the user's settings profiles: keeps the ordered list (persisted under
// "profileConfiguration"), knows the active profile, chooses the profile for an intention and a category,
// and answers every synced setting with the active profile's value, else the default profile's, else the
// built-in one. Main thread only.
class SettingModelContainer : public QObject,
                              public SettingModelContainable,
                              public WithComputableSessionDuration,
                              public MainActorResettable
{
    Q_OBJECT

public:
    inline static const QString STORAGE_KEY = QStringLiteral("profileConfiguration");
    // Where profile data that no longer reads is kept, so that saving the list never destroys it: an array
    // of entries in the order they were kept, each the stored value as it stood (a whole value that was no
    // list) or one unreadable profile as JSON data. Entries are only ever added.
    inline static const QString BACKUP_KEY = QStringLiteral("profileConfiguration.bak");
    // The most the kept entries may take in the defaults file, in bytes; an entry that would pass it is not
    // kept, and that is logged.
    static constexpr qsizetype BACKUP_SIZE_LIMIT = 256 * 1024;
    // The longest duration a setting may give, in minutes (a week); keeps seconds and sums far from overflow.
    static constexpr qint64 MAX_DURATION_MINUTES = 10'080;

    // The built-in default profile: "__DEFAULT__", "Default", no tree, every setting at its built-in value.
    static const Profile& DEFAULT_PROFILE();

    // Loads the list from `defaults` (the standard domain when none is given); profile changes are announced
    // on `toastQueue` (nowhere when none is given).
    explicit SettingModelContainer(std::shared_ptr<UserDefaults> defaults = nullptr,
                                   ToastManagable* toastQueue = nullptr, QObject* parent = nullptr);

    const QList<Profile>& profiles() const { return m_profiles; }
    // Publishes, re-indexes and saves the list.
    void setProfiles(const QList<Profile>& profiles);
    const QHash<QString, Profile>& byProfileId() const { return m_byProfileId; }
    const QString& currentProfileId() const { return m_currentProfileId; }
    // Publishes; a change of profile also shows a "Profile changed to …" toast.
    void setCurrentProfileId(const QString& id);

    const Profile& defaultProfile() const;
    const Profile& selectedProfile() const;
    bool isDefault() const { return m_currentProfileId == Profile::DEFAULT_KEY; }
    const UserSettingOptional& activeSettingByProfile() const { return selectedProfile().setting; }
    qint64 sessionDurationSecond() const override;
    qint64 endingSoonDurationSecond() const;

    using SettingModelContainable::operator[];
    qint64 value(UserSettingKeyPath<qint64> keyPath) const override;
    bool value(UserSettingKeyPath<bool> keyPath) const override;
    QString value(UserSettingKeyPath<QString> keyPath) const override;
    QStringList value(UserSettingKeyPath<QStringList> keyPath) const override;
    WebsiteBlockerType value(UserSettingKeyPath<WebsiteBlockerType> keyPath) const override;
    QJsonObject value(UserSettingKeyPath<QJsonObject> keyPath) const override;

    // A group of settings that the active profile overrides only while it switches the group on at
    // `boolKeypath`.
    template <typename T>
    T fallbackToDefaultValueByBooleanKeypath(UserSettingKeyPath<bool> boolKeypath,
                                             UserSettingKeyPath<T> keypathValue) const;

    // The first profile, in list order, whose tree matches; the default profile when none does.
    Profile getProfileByIntention(const QString& intention, const Project& project) const;
    void updateProfile(const Profile& newProfile) { setCurrentProfileId(newProfile.id); }
    bool isSameWithActiveProfile(const Profile& profile) const { return profile.id == m_currentProfileId; }
    // Reachable by id at once; the list and its stored form are not touched.
    void registerNewProfile(const Profile& profile) { m_byProfileId.insert(profile.id, profile); }
    // Back to the built-in default list, stored, with the default profile active.
    void reset() override;

Q_SIGNALS:
    void profilesChanged(const QList<Profile>& profiles);
    void currentProfileIdChanged(const QString& id);

private:
    template <typename T> T resolve(UserSettingKeyPath<T> keyPath) const;
    template <typename T> T defaultFallback(UserSettingKeyPath<T> keyPath) const;
    void load();
    void save();

    std::shared_ptr<UserDefaults> m_defaults;
    ToastManagable& m_toastQueue;
    QList<Profile> m_profiles;
    QHash<QString, Profile> m_byProfileId;
    QString m_currentProfileId = Profile::DEFAULT_KEY;
};

// Durations are whole minutes; whatever is stored, a reader gets 0…MAX_DURATION_MINUTES.
qint64 clampedSettingValue(UserSettingKeyPath<qint64> keyPath, qint64 value);
template <typename T> T clampedSettingValue(UserSettingKeyPath<T>, T value)
{
    return value;
}

template <typename T> T SettingModelContainer::defaultFallback(UserSettingKeyPath<T> keyPath) const
{
    return clampedSettingValue(keyPath,
                               defaultProfile().setting.fallbackToSystemDefaultValueIfNotExist(keyPath));
}

template <typename T> T SettingModelContainer::resolve(UserSettingKeyPath<T> keyPath) const
{
    if (const std::optional<T>& own = activeSettingByProfile().*keyPath)
        return clampedSettingValue(keyPath, *own);
    return defaultFallback(keyPath);
}

template <typename T>
T SettingModelContainer::fallbackToDefaultValueByBooleanKeypath(UserSettingKeyPath<bool> boolKeypath,
                                                                UserSettingKeyPath<T> keypathValue) const
{
    const UserSettingOptional& active = activeSettingByProfile();
    if ((active.*boolKeypath).value_or(false))
        return resolve(keypathValue);
    return defaultFallback(keypathValue);
}

// Switches the active profile when a session is about to start for an intention and a category.
class UpdateSettingModelHandler
{
public:
    explicit UpdateSettingModelHandler(SettingModelContainer& settingModelContainer)
        : m_settingModelContainer(settingModelContainer)
    {
    }

    // The profile that now applies when it differs from the active one (which it becomes); else nothing.
    std::optional<Profile> updateAndReturnNextProfileIfChanged(const QString& intention,
                                                               const Project& project);

private:
    SettingModelContainer& m_settingModelContainer;
};

} // namespace kairu
