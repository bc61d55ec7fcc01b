#pragma once

#include "app/main/types/MainMenuSelector.h"

namespace kairu {

// Publishes the selected main-menu entry as the app's current user activity, so automation and other
// devices can follow the page. The activity store joins with the automation issue; until then nothing is
// published.
class UserActivityPaginator
{
public:
    virtual ~UserActivityPaginator() = default;
    virtual void setPagination(const MainMenuSelector& newActiveMenu);
};

} // namespace kairu
