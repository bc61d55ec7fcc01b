#pragma once

#include <QString>

namespace kairu {

// One requested change of a team's muting, as the Slack page asks for it.
struct UpdateSlackArguments
{
    QString teamId;
    bool isEnabled = false;

    friend bool operator==(const UpdateSlackArguments&, const UpdateSlackArguments&) = default;
};

} // namespace kairu
