#include "app/automation/types/UserActivityPaginator.h"

namespace kairu {

void UserActivityPaginator::setPagination(const MainMenuSelector&) {}

} // namespace kairu
