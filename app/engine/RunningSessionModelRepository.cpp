/*
 * Builds the repository for the running-timer snapshot: the short form picks the app-group suite
 * and delegates to the other, which takes shared ownership of the suite and supplies the fallback,
 * whose dates stay those of its first creation.
 */
#include "app/engine/RunningSessionModelRepository.h"

#include "app/store/AppGroup.h"
#include "platform/defaults/UserDefaultsRepository.h"

namespace kairu {

std::shared_ptr<Repository<RunningSessionModel>> runningSessionModelRepository(const Clock& clock)
{
    return runningSessionModelRepository(clock, AppGroup::groupUserDefault());
}

std::shared_ptr<Repository<RunningSessionModel>>
runningSessionModelRepository(const Clock& clock, std::shared_ptr<UserDefaults> suite)
{
    return std::make_shared<UserDefaultsRepository<RunningSessionModel>>(
        toString(AppGroupDefaultKey::RunningSession), RunningSessionModel::empty(clock), std::move(suite));
}

} // namespace kairu
