/*
 * Resolves the group name, then builds on it in layers: the name gives the container folder, the
 * folder gives the defaults suite, and the suite backs the repositories for projects, user and
 * shortcut flag. Each layer sits in a function-local static holder whose factory asks the layer
 * below through the public getters. Because a made value is kept, replacements must be set from
 * the bottom up, before the first use of whatever depends on them. The actor id uses the same
 * holder pattern but lives in the standard defaults.
 */
#include "app/store/AppGroup.h"

#include "Environment/AppConstant.h"
#include "Environment/ProcessEnvironment.h"
#include "app/store/ProjectListSuiteRepository.h"
#include "platform/defaults/Replaceable.h"
#include "platform/files/PrivateFile.h"

#include <QMutex>
#include <QStandardPaths>

namespace kairu {

namespace {

// Guards only the chosen root group name; the other shared values sit in their own holders.
QMutex& nameMutex()
{
    static QMutex mutex;
    return mutex;
}

// Empty until rootGroupName() derives a name or setRootGroupName() supplies one. Touch it only
// with nameMutex() held.
std::optional<QString>& chosenRootGroupName()
{
    static std::optional<QString> name;
    return name;
}

Replaceable<QString>& groupFolder()
{
    static Replaceable<QString> folder([] {
        const QString path = AppGroup::containerFolderFor(AppGroup::groupName());
        // The folder must exist before its path is handed out, since the suite is placed beneath
        // it. A folder set through setGroupURL() skips this step, so its caller has to provide a
        // usable one.
        if (!privatefile::makeFolder(path))
            qFatal("Cannot open the app-group container %s", qPrintable(path));
        return std::make_shared<QString>(path);
    });
    return folder;
}

Replaceable<UserDefaults>& groupSuite()
{
    // Asking for groupURL() here also creates the container folder on first use. Once the suite is
    // made, a later setGroupURL() does not move it.
    static Replaceable<UserDefaults> suite(
        [] { return AppGroup::suiteFor(AppGroup::groupName(), AppGroup::groupURL()); });
    return suite;
}

Replaceable<Repository<bool>>& shortcutRepository()
{
    // The repository is bound to the suite current at its creation. Calling setGroupUserDefault()
    // afterwards leaves it on the old suite, and the same holds for the user and project
    // repositories below.
    static Replaceable<Repository<bool>> repository([]() -> std::shared_ptr<Repository<bool>> {
        return std::make_shared<UserDefaultsRepository<bool>>(
            toString(AppGroup::DefaultKey::hasShortcutEnabled), false, AppGroup::groupUserDefault());
    });
    return repository;
}

Replaceable<Repository<User>>& groupUserRepository()
{
    static Replaceable<Repository<User>> repository([]() -> std::shared_ptr<Repository<User>> {
        return std::make_shared<UserDefaultsRepository<User>>(
            toString(AppGroup::DefaultKey::User), User::emptyUser(), AppGroup::groupUserDefault());
    });
    return repository;
}

Replaceable<Repository<QList<Project>>>& projectListRepository()
{
    static Replaceable<Repository<QList<Project>>> repository(
        []() -> std::shared_ptr<Repository<QList<Project>>> {
            return std::make_shared<ProjectListSuiteRepository>(toString(AppGroup::DefaultKey::KairuProjects),
                                                                AppGroup::groupUserDefault());
        });
    return repository;
}

Replaceable<Repository<QString>>& actorIds()
{
    static Replaceable<Repository<QString>> repository([]() -> std::shared_ptr<Repository<QString>> {
        // Stored outside the group suite, so resetAll(), which removes keys from that suite, does
        // not address it.
        return std::make_shared<UserDefaultsRepository<QString>>(QStringLiteral("actorId"), QString(),
                                                                 UserDefaults::standard());
    });
    return repository;
}

} // namespace

QString AppGroup::rootGroupNameFor(const QString& bundleIdentifier)
{
    // Tests for containment rather than equality, so an identifier that extends the direct
    // edition's with a suffix lands in the same group.
    if (bundleIdentifier.contains(AppConstant::KAIRU_DIRECT_BUNDLE_ID))
        return QStringLiteral("group.com.quorvel.lumetra-direct");
    return QStringLiteral("group.com.quorvel.lumetra");
}

std::optional<QString> AppGroup::groupNameFor(const std::optional<QString>& teamPrefix,
                                              const QString& rootGroupName)
{
    // Only an absent prefix gives nothing; a present but empty one yields the root name unchanged.
    // With prefix "ABC." and root "group.x" the result is "ABC.group.x".
    if (!teamPrefix)
        return std::nullopt;
    return QString(*teamPrefix + rootGroupName); // the prefix carries its own trailing dot
}

QString AppGroup::containerFolderFor(const QString& groupName)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + groupName;
}

std::shared_ptr<UserDefaults> AppGroup::suiteFor(const QString& groupName, const QString& containerFolder)
{
    // The subfolder must stay the same as in readOnlySuiteFor(), or readers would look in a
    // different place from the one written here.
    return UserDefaults::suite(groupName, containerFolder + QStringLiteral("/Preferences"));
}

std::shared_ptr<UserDefaults> AppGroup::readOnlySuiteFor(const QString& groupName,
                                                         const QString& containerFolder)
{
    return UserDefaults::readOnlySuite(groupName, containerFolder + QStringLiteral("/Preferences"));
}

QString AppGroup::rootGroupName()
{
    // The lock spans both the check and the assignment, so concurrent first calls agree on one
    // name. The result is copied out before the lock is released.
    QMutexLocker locker(&nameMutex());
    auto& name = chosenRootGroupName();
    if (!name)
        name = rootGroupNameFor(AppConstant::bundleIdentifier());
    return *name;
}

void AppGroup::setRootGroupName(const QString& name)
{
    QMutexLocker locker(&nameMutex());
    chosenRootGroupName() = name;
}

QString AppGroup::groupName()
{
    // Worked out again on each call, so it follows setRootGroupName(), whereas a folder or suite
    // already made keeps the name it was built with.
    const auto name =
        groupNameFor(ProcessEnv::infoValue(QStringLiteral("TeamIdentifierPrefix")), rootGroupName());
    if (!name)
        qFatal("Team prefix is not set");
    return *name;
}

std::shared_ptr<UserDefaults> AppGroup::groupUserDefault()
{
    return groupSuite().get();
}

void AppGroup::setGroupUserDefault(std::shared_ptr<UserDefaults> suite)
{
    groupSuite().set(std::move(suite));
}

QString AppGroup::groupURL()
{
    return *groupFolder().get();
}

void AppGroup::setGroupURL(const QString& folder)
{
    groupFolder().set(std::make_shared<QString>(folder));
}

std::shared_ptr<Repository<QList<Project>>> AppGroup::projectsRepository()
{
    return projectListRepository().get();
}

void AppGroup::setProjectsRepository(std::shared_ptr<Repository<QList<Project>>> repository)
{
    projectListRepository().set(std::move(repository));
}

std::shared_ptr<Repository<User>> AppGroup::userRepository()
{
    return groupUserRepository().get();
}

void AppGroup::setUserRepository(std::shared_ptr<Repository<User>> repository)
{
    groupUserRepository().set(std::move(repository));
}

std::shared_ptr<Repository<bool>> AppGroup::hasShortcutEnabledRepository()
{
    return shortcutRepository().get();
}

void AppGroup::setHasShortcutEnabledRepository(std::shared_ptr<Repository<bool>> repository)
{
    shortcutRepository().set(std::move(repository));
}

void AppGroup::resetAll()
{
    const auto suite = groupUserDefault();
    // The loop walks a separate map of the values, so removing keys from the suite does not
    // disturb the iterator.
    const QVariantMap values = suite->dictionaryRepresentation();
    for (auto it = values.begin(); it != values.end(); ++it)
        suite->removeObject(it.key());
}

std::shared_ptr<Repository<QString>> actorIdRepository()
{
    return actorIds().get();
}

void setActorIdRepository(std::shared_ptr<Repository<QString>> repository)
{
    actorIds().set(std::move(repository));
}

} // namespace kairu
