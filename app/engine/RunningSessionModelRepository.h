#pragma once

#include "app/engine/RunningSessionModel.h"
#include "platform/defaults/Repository.h"

#include <memory>

namespace kairu {

class Clock;
class UserDefaults;

// The snapshot under "RunningSession" in the app-group suite; readers get the empty snapshot when nothing
// is stored or the stored bytes do not decode.
std::shared_ptr<Repository<RunningSessionModel>> runningSessionModelRepository(const Clock& clock);
// The same over another suite (tests point it at a temporary one).
std::shared_ptr<Repository<RunningSessionModel>>
runningSessionModelRepository(const Clock& clock, std::shared_ptr<UserDefaults> suite);

} // namespace kairu
