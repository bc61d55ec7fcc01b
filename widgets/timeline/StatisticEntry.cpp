#include "widgets/timeline/StatisticEntry.h"

namespace kairu {

QString toString(StatisticEntryType type)
{
    switch (type) {
    case StatisticEntryType::weekly:
        return QStringLiteral("weekly");
    case StatisticEntryType::monthly:
        return QStringLiteral("monthly");
    case StatisticEntryType::lastNDays:
        return QStringLiteral("lastNDays");
    }
    return {};
}

// The one instantiation the providers build, compiled once here.
template struct StatisticEntry<QDateTime>;

} // namespace kairu
