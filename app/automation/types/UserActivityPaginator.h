#pragma once

#include "app/main/types/MainMenuSelector.h"

#include <memory>
#include <optional>

namespace kairu {

struct UserActivity;
class UserActivityStoreable;

// Publishes the main window's page as the app's current activity, and reads the page back from an activity
// handed to the app.
class UserActivityPaginator
{
public:
    explicit UserActivityPaginator(std::shared_ptr<UserActivityStoreable> userActivityStore);
    virtual ~UserActivityPaginator() = default;

    virtual void setPagination(const MainMenuSelector& newActiveMenu);
    // None unless it is a pagination activity whose "page" is a text.
    virtual std::optional<MainMenuSelector>
    getMainMenuFromUserActivity(const UserActivity& userActivity) const;

private:
    std::shared_ptr<UserActivityStoreable> m_userActivityStore;
};

} // namespace kairu
