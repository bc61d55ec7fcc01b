/*
 * Shares one replaceable boolean repository, backed by user defaults unless another is set.
 */
#include "app/settings/appstate/ShowiOSDownloadPopupRepository.h"

#include "app/settings/Defaults.h"
#include "platform/defaults/Replaceable.h"

namespace kairu {

namespace {

// The function-local static is built on first use, so callers do not depend on the initialization
// order of other globals.
Replaceable<Repository<bool>>& holder()
{
    static Replaceable<Repository<bool>> shared([]() -> std::shared_ptr<Repository<bool>> {
        return userDefaultsRepository(UserDefaultPrefKey::showiOSDownloadPopup, true);
    });
    return shared;
}

} // namespace

std::shared_ptr<Repository<bool>> showiOSDownloadPopupRepository()
{
    return holder().get();
}

void setShowiOSDownloadPopupRepository(std::shared_ptr<Repository<bool>> repository)
{
    holder().set(std::move(repository));
}

} // namespace kairu
