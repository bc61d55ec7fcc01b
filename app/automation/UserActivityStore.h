#pragma once

#include "app/automation/types/UserActivity.h"

#include <memory>

namespace kairu {

// The app's one current activity (the page the main window shows). Nothing outside the app receives it:
// there is no hand-off between devices on this desktop.
class UserActivityStore final : public UserActivityStoreable
{
public:
    UserActivityStore() = default;

    // The previous activity resigns; the new one becomes current.
    void setActivity(std::shared_ptr<UserActivity> activity) override;
    const std::shared_ptr<UserActivity>& activeUserActivity() const { return m_activeUserActivity; }

private:
    std::shared_ptr<UserActivity> m_activeUserActivity;
};

} // namespace kairu
