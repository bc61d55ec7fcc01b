#pragma once

#include "app/analytics/types/Series.h"
#include "app/model/LocalizedKey.h"

#include <QDateTime>
#include <QList>

namespace kairu {

// Which summary provider built an entry; the summary view picks its link and layout by it.
enum class StatisticEntryType { weekly, monthly, lastNDays };

// One entry of the summary widgets: the stacked focus seconds of a window of days and their total. `labels`
// and the `data` of every series hold one value per day of the window, index i standing for its i-th day.
// The providers label the days with their local midnights; the chart is generic over the label type.
template <typename Label> struct StatisticEntry
{
    using EntryType = StatisticEntryType;

    LocalizedKey title;
    LocalizedKey subtitle;
    QDateTime date; // when the host shows the entry
    QList<Series> data;
    double totalFocusSecond = 0;
    EntryType type = EntryType::weekly;
    QList<Label> labels;

    friend bool operator==(const StatisticEntry&, const StatisticEntry&) = default;
};

// The entry every summary provider builds.
using DateStatisticEntry = StatisticEntry<QDateTime>;

// The enumeration's case name, for logs and test messages.
QString toString(StatisticEntryType type);

} // namespace kairu
