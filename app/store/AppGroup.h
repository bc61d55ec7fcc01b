#pragma once

#include "app/account/types/User.h"
#include "app/model/project/Project.h"
#include "platform/codable/EnumText.h"
#include "platform/defaults/Repository.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/defaults/UserDefaultsRepository.h"

#include <QString>
#include <memory>
#include <optional>

namespace kairu {

// The keys of the app-group suite.
enum class AppGroupDefaultKey { RunningSession, KairuProjects, User, hasShortcutEnabled };
KAIRU_ENUM_TEXT(AppGroupDefaultKey, {AppGroupDefaultKey::RunningSession, "RunningSession"},
                {AppGroupDefaultKey::KairuProjects, "KairuProjects"}, {AppGroupDefaultKey::User, "User"},
                {AppGroupDefaultKey::hasShortcutEnabled, "hasShortcutEnabled"})

// The group the app shares with its two extensions: a container folder (the object store lives there) and a
// defaults suite through which the processes exchange a few values. Every member is made on first use and
// kept; the replaceable ones can be swapped, which tests use to point them at a temporary folder.
class AppGroup
{
public:
    using DefaultKey = AppGroupDefaultKey;

    // The group identifier without team prefix, chosen from the bundle identifier on first use.
    static QString rootGroupName();
    static void setRootGroupName(const QString& name);
    // The team-identifier prefix followed by rootGroupName(); stops the process when the build has no prefix.
    static QString groupName();
    static std::shared_ptr<UserDefaults> groupUserDefault();
    static void setGroupUserDefault(std::shared_ptr<UserDefaults> suite);
    // The shared container folder; stops the process when it cannot be made.
    static QString groupURL();
    static void setGroupURL(const QString& folder);

    // The copy of the category list under "KairuProjects" that the extensions read; empty by default.
    static std::shared_ptr<Repository<QList<Project>>> projectsRepository();
    static void setProjectsRepository(std::shared_ptr<Repository<QList<Project>>> repository);

    // The signed-in user under "User", which the extensions read; `User::emptyUser()` when none.
    static std::shared_ptr<Repository<User>> userRepository();
    static void setUserRepository(std::shared_ptr<Repository<User>> repository);

    static std::shared_ptr<Repository<bool>> hasShortcutEnabledRepository();
    static void setHasShortcutEnabledRepository(std::shared_ptr<Repository<bool>> repository);

    // The value stored as JSON data under the key of the suite; nothing when absent, not data or not
    // decoding.
    template <typename T> static std::optional<T> parseData(const QString& key)
    {
        return parseDefaultsData<T>(*groupUserDefault(), key);
    }
    // Empties the suite, one key at a time.
    static void resetAll();

    // The group of a bundle identifier: the direct-download edition and its extensions share theirs.
    static QString rootGroupNameFor(const QString& bundleIdentifier);
    // The group name from a team prefix; nothing when the prefix is missing.
    static std::optional<QString> groupNameFor(const std::optional<QString>& teamPrefix,
                                               const QString& rootGroupName);
    // The container folder of a group: the user's data folder followed by the group name.
    static QString containerFolderFor(const QString& groupName);
    // The suite of a group inside its container.
    static std::shared_ptr<UserDefaults> suiteFor(const QString& groupName, const QString& containerFolder);
    // The same suite as an extension reads it: nothing is written, locked or moved aside.
    static std::shared_ptr<UserDefaults> readOnlySuiteFor(const QString& groupName,
                                                          const QString& containerFolder);
};

// This device's actor id in event ids, kept in the standard domain under "actorId" (a JSON string; a plain
// text written directly is read too). Made on first use, replaceable.
std::shared_ptr<Repository<QString>> actorIdRepository();
void setActorIdRepository(std::shared_ptr<Repository<QString>> repository);

} // namespace kairu
