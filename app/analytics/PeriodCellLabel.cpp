/*
 * Builds the two lines of a period cell. A month returns early with year over name, while weeks
 * and runs share one path that formats the first day and the day a fixed offset later.
 */
#include "app/analytics/PeriodCellLabel.h"

#include "app/design/Constant.h"
#include "app/model/Localization.h"
#include "app/model/date/DateFormatter.h"

namespace kairu {

PeriodCellLabel periodCellLabel(const AnalyticsDateRange& kind, const QDateTime& date, bool compact)
{
    if (kind.kind() == AnalyticsDateRange::Kind::monthly) {
        DateFormatter& month = compact ? DateFormatter::toMMM() : DateFormatter::toMMMM();
        return {DateFormatter::toyyyy().string(date), month.string(date), CONSTANT::FONT_SIZE::SM,
                CONSTANT::FONT_SIZE::LG, false};
    }
    // An offset from the first day, so one less than the length: a 7-day run adds 6, as a week
    // does.
    const qint64 lastDay = kind.kind() == AnalyticsDateRange::Kind::weekly ? 6 : kind.periodDays() - 1;
    const QString first = DateFormatter::toMMMdd().string(date);
    // The key is the format itself, so a language may move the arrow.
    const QString upper = compact ? localized(QStringLiteral("%1"), first)
                                  : localized(QStringLiteral("%1 %2"), first, QStringLiteral("\u2192"));
    const qreal size = compact ? CONSTANT::FONT_SIZE::SM : CONSTANT::FONT_SIZE::LG;
    return {upper, DateFormatter::toMMMdd().string(date.addDays(lastDay)), size, size, true};
}

} // namespace kairu
