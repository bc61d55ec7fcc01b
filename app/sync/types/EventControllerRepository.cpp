#include "app/sync/types/EventControllerRepository.h"

namespace kairu {

void NullEventControllerRepository::updateProfile(const Profile&, const Profile&) {}

} // namespace kairu
