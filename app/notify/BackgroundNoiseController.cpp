#include "app/notify/BackgroundNoiseController.h"

namespace kairu {

void BackgroundNoiseController::handlePlayBackgroundSound(SessionState, SessionState, bool) {}

} // namespace kairu
