#pragma once

#include "app/growth/types/Instrumentable.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kairu {

// A pending data export: where it was asked for (the usage-event source) and the span to export. A missing
// date means everything, so a request with one date exports every session too.
struct ExportDataParameter
{
    struct DateRange
    {
        std::optional<QDateTime> startDate;
        std::optional<QDateTime> endDate;

        friend bool operator==(const DateRange&, const DateRange&) = default;
    };

    UsageInstrumentation::Source instrumentationSource =
        UsageInstrumentation::Source::SettingGeneralViewButton;
    DateRange dateRange;

    // Two requests from the same place are the same item.
    QString id() const { return toString(instrumentationSource); }

    friend bool operator==(const ExportDataParameter&, const ExportDataParameter&) = default;
};

} // namespace kairu
