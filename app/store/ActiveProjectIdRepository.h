#pragma once

#include "platform/defaults/Repository.h"

#include <QString>
#include <memory>

namespace kairu {

// The id of the selected category, kept as text under "sessionActiveProjectId" in the standard domain; the
// empty text (the default category) when nothing is stored. Made on first use, replaceable.
std::shared_ptr<Repository<QString>> activeProjectIdRepository();
void setActiveProjectIdRepository(std::shared_ptr<Repository<QString>> repository);

} // namespace kairu
