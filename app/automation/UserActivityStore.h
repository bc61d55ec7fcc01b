#pragma once

#include <QString>
#include <optional>

namespace kairu {

// The app's current user activity (the page the main window shows, for automation to follow). Publishing it
// comes with the automation issue; there is none at first.
class UserActivityStore
{
public:
    const std::optional<QString>& activeActivityType() const { return m_activeActivityType; }

private:
    std::optional<QString> m_activeActivityType;
};

} // namespace kairu
