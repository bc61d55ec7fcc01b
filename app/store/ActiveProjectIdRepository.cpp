/*
 * Holds the one process-wide repository for the selected project id; the getter and the setter go
 * through the same function-local static, so a replacement reaches later callers of the getter.
 */
#include "app/store/ActiveProjectIdRepository.h"

#include "app/store/ProjectService.h"
#include "platform/defaults/Replaceable.h"
#include "platform/defaults/UserDefaultsRepository.h"

namespace kairu {

namespace {

Replaceable<Repository<QString>>& repositoryHolder()
{
    static Replaceable<Repository<QString>> repository([]() -> std::shared_ptr<Repository<QString>> {
        return std::make_shared<UserDefaultsRepository<QString>>(ProjectService::activeProjectIdKey,
                                                                 QString(), UserDefaults::standard());
    });
    return repository;
}

} // namespace

std::shared_ptr<Repository<QString>> activeProjectIdRepository()
{
    return repositoryHolder().get();
}

void setActiveProjectIdRepository(std::shared_ptr<Repository<QString>> repository)
{
    // A caller that kept the pointer from an earlier get still holds the old repository.
    repositoryHolder().set(std::move(repository));
}

} // namespace kairu
