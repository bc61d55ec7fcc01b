#pragma once

#include "app/model/date/StartAndEndDate.h"

#include <QString>
#include <optional>

namespace kairu {

// A pending data export: where it was asked for (the usage-event source) and the span to export.
struct ExportDataParameter
{
    QString instrumentationSource;
    std::optional<StartAndEndDate> dateRange;

    friend bool operator==(const ExportDataParameter&, const ExportDataParameter&) = default;
};

} // namespace kairu
