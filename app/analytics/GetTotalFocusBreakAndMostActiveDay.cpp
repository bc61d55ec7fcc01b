/*
 * Works out a period's focus and break totals and its most active part of day, and formats the
 * mood and focus lines. The overloads form a chain: pieces are summed into day sums, the sums are
 * turned into a span of pointers, and the span overload feeds each one to a tally whose payload is
 * the answer. A caller that already holds sums can join the chain further down and skip the
 * summing.
 */
#include "app/analytics/GetTotalFocusBreakAndMostActiveDay.h"

#include "app/analytics/DaySums.h"
#include "app/analytics/FocusBreakTally.h"
#include "app/model/Localization.h"
#include "app/model/date/ConvertSecondToHHMM.h"
#include "app/model/session/SessionTaskType.h"

#include <QDate>

namespace kairu {

TotalFocusBreakAndMostActiveDayPayload
getTotalFocusBreakAndMostActiveDay(const QList<BreakdownDayWrapper<SessionTaskStruct>>& pieces,
                                   const QDateTime& startDate, const QDateTime& /*endDate*/)
{
    // Any first day tells the parts of day apart; the period's own is at hand, and without one the first
    // piece's serves.
    QDate firstDay = startDate.toLocalTime().date();
    // The emptiness check guards first(), which must not be called on an empty list.
    if (!firstDay.isValid() && !pieces.isEmpty())
        firstDay = pieces.first().startDate.toLocalTime().date();
    // Reached when neither the period nor a first piece gives a valid date; sums made without a
    // first day would tell no parts of day apart.
    if (!firstDay.isValid())
        firstDay = QDate(1970, 1, 1);
    return getTotalFocusBreakAndMostActiveDay(sumDayPieces(pieces, firstDay));
}

TotalFocusBreakAndMostActiveDayPayload getTotalFocusBreakAndMostActiveDay(const QList<DayPieceSum>& sums)
{
    return getTotalFocusBreakAndMostActiveDay(refsOf(sums));
}

TotalFocusBreakAndMostActiveDayPayload
getTotalFocusBreakAndMostActiveDay(std::span<const DayPieceSum* const> sums)
{
    FocusBreakTally tally;
    for (const DayPieceSum* sum : sums)
        tally.add(*sum);
    return tally.payload();
}

std::pair<QString, QString> generateMoodStatistic(int totalFocus, int totalNeutral, int totalDistracted,
                                                  double totalFocusSecond)
{
    QString mood = QStringLiteral("%1 \u2191 \u00b7 %2 \u2192 \u00b7 %3 \u2193")
                       .arg(QString::number(totalFocus), QString::number(totalNeutral),
                            QString::number(totalDistracted));
    QString focus = convertSecondToHHMM(totalFocusSecond, false, false, true) + u' ' +
                    localizedString(QStringLiteral("$focus"));
    return {std::move(mood), std::move(focus)};
}

} // namespace kairu
