/*
 * Keeps one shared repository for the popup flag and lets it be swapped at run time.
 */
#include "app/account/types/ShowiOSDownloadPopupRepository.h"

#include "platform/defaults/Replaceable.h"
#include "platform/defaults/UserDefaultsRepository.h"

namespace kairu {

namespace {

Replaceable<Repository<bool>>& holder()
{
    // Created on the first call and returned by reference, so the getter and the setter work on
    // the same holder.
    static Replaceable<Repository<bool>> shared([]() -> std::shared_ptr<Repository<bool>> {
        return std::make_shared<UserDefaultsRepository<bool>>(QStringLiteral("showiOSDownloadPopup"), true,
                                                              UserDefaults::standard());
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
    // Callers that already hold the earlier repository keep it alive and go on using it.
    holder().set(std::move(repository));
}

} // namespace kairu
