#pragma once

#include <optional>

namespace kairu {

class AlertType;

// Raises an alert on the main window; none hides it.
class AlertSummonable
{
public:
    virtual ~AlertSummonable() = default;
    virtual void displayAlert(const std::optional<AlertType>& alert) = 0;
};

} // namespace kairu
