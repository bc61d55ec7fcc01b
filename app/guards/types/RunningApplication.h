#pragma once

#include <QString>
#include <optional>

namespace kairu {

// Another application as the desktop reports it; `processId` tells two running copies apart.
struct RunningApplication
{
    std::optional<QString> bundleIdentifier;
    std::optional<QString> localizedName;
    qint64 processId = 0;
    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

} // namespace kairu
