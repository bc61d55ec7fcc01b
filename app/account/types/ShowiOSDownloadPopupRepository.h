#pragma once

#include "platform/defaults/Repository.h"

#include <memory>

namespace kairu {

// "showiOSDownloadPopup" of the standard domain: whether the pop-up offering the mobile app is shown; true
// when never written. Made on first use; replaceable.
std::shared_ptr<Repository<bool>> showiOSDownloadPopupRepository();
void setShowiOSDownloadPopupRepository(std::shared_ptr<Repository<bool>> repository);

} // namespace kairu
