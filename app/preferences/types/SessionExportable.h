#pragma once

#include "app/preferences/types/ExportType.h"

#include <QDateTime>
#include <optional>

namespace kairu {

// Exports the stored sessions as CSV or JSON to a file the user picks.
class SessionExportable
{
public:
    virtual ~SessionExportable() = default;
    // The sessions of the range (every one unless both dates are given) that pass the analytics filters;
    // returns at once, and the file is written once the user has chosen it.
    virtual void exportTo(const std::optional<QDateTime>& startDate, const std::optional<QDateTime>& endDate,
                          ExportType exportType) = 0;
};

} // namespace kairu
