/*
 * Gives setPagination an empty body: the page passed in is ignored.
 */
#include "app/automation/UserActivityPaginator.h"

namespace kairu {

void UserActivityPaginator::setPagination(const MainMenuSelector&) {}

} // namespace kairu
