/*
 * Builds the repository that keeps the sync position under one key, using the standard defaults
 * when the given pointer is null.
 */
#include "app/sync/SyncMetadata.h"

#include "platform/defaults/UserDefaultsRepository.h"

namespace kairu {

std::shared_ptr<Repository<SyncMetadata>> syncMetadataRepository(std::shared_ptr<UserDefaults> userDefaults)
{
    return std::make_shared<UserDefaultsRepository<SyncMetadata>>(
        QStringLiteral("syncMetadata"), SyncMetadata{},
        userDefaults ? std::move(userDefaults) : UserDefaults::standard());
}

} // namespace kairu
