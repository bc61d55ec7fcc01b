/*
 * Answers whether a feature is on by reading a stored map of texts, and holds the replaceable
 * repository shared across the process. The manager itself uses the repository given to its
 * constructor, so replacing the shared one does not affect managers already made.
 */
#include "app/growth/FeatureFlagManager.h"

#include "platform/defaults/Replaceable.h"
#include "platform/defaults/UserDefaultsRepository.h"

namespace kairu {

namespace {

Replaceable<Repository<FeatureFlagManager::Flags>>& flagRepositoryHolder()
{
    static Replaceable<Repository<FeatureFlagManager::Flags>> holder(
        [] { return FeatureFlagManager::featureFlagRepository(UserDefaults::standard()); });
    return holder;
}

} // namespace

FeatureFlagManager::FeatureFlagManager(std::shared_ptr<Repository<Flags>> repository)
    : m_repository(std::move(repository))
{
}

std::shared_ptr<Repository<FeatureFlagManager::Flags>>
FeatureFlagManager::featureFlagRepository(std::shared_ptr<UserDefaults> defaults)
{
    return std::make_shared<UserDefaultsRepository<Flags>>(storageKey, Flags(), std::move(defaults));
}

std::shared_ptr<Repository<FeatureFlagManager::Flags>> FeatureFlagManager::featureFlagRepository()
{
    return flagRepositoryHolder().get();
}

void FeatureFlagManager::setFeatureFlagRepository(std::shared_ptr<Repository<Flags>> repository)
{
    flagRepositoryHolder().set(std::move(repository));
}

bool FeatureFlagManager::isTodoEnabled() const
{
    // A missing entry reads as an empty text and so counts as off; "TRUE" matches, but "1" or "
    // true" does not.
    return m_repository->get().value(SHOW_INTENTION_LIST).toLower() == QLatin1StringView("true");
}

} // namespace kairu
