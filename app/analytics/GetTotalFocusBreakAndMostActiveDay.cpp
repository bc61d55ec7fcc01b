#include "app/analytics/GetTotalFocusBreakAndMostActiveDay.h"

#include "app/analytics/DaySums.h"
#include "app/model/Localization.h"
#include "app/model/date/ConvertSecondToHHMM.h"
#include "app/model/session/SessionTaskType.h"

#include <QDate>

namespace kairu {

namespace {

// Sessions per part of day, indexed by the enumeration's value.
using Tally = std::array<qint64, 5>;

DayOfTime mostFrequent(const Tally& tally)
{
    // Visited in descending order of the parts' stored texts, so that order settles ties.
    static constexpr std::array<DayOfTime, 4> order{DayOfTime::noon, DayOfTime::morning, DayOfTime::midnight,
                                                    DayOfTime::night};
    DayOfTime chosen = DayOfTime::unknown;
    for (const DayOfTime part : order) {
        if (tally[size_t(part)] > tally[size_t(chosen)])
            chosen = part;
    }
    return chosen;
}

} // namespace

TotalFocusBreakAndMostActiveDayPayload
getTotalFocusBreakAndMostActiveDay(const QList<BreakdownDayWrapper<SessionTaskStruct>>& pieces,
                                   const QDateTime& startDate, const QDateTime& /*endDate*/)
{
    // Any first day tells the parts of day apart; the period's own is at hand, and without one the first
    // piece's serves.
    QDate firstDay = startDate.toLocalTime().date();
    if (!firstDay.isValid() && !pieces.isEmpty())
        firstDay = pieces.first().startDate.toLocalTime().date();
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
    qint64 focusMilliseconds = 0;
    qint64 breakMilliseconds = 0;
    std::array<qint64, 3> counts{0, 0, 0};
    Tally focused{};
    Tally distracted{};
    for (const DayPieceSum* sum : sums) {
        switch (sum->type) {
        case SessionTaskType::rest:
            breakMilliseconds += sum->spanMilliseconds;
            break;
        case SessionTaskType::pause:
            break;
        case SessionTaskType::fullFocus:
            focusMilliseconds += sum->millisecondsMinusPause;
            counts[0] += sum->sessionCount;
            focused[size_t(sum->dayOfTime)] += sum->sessionCount;
            break;
        case SessionTaskType::partialFocus:
            focusMilliseconds += sum->millisecondsMinusPause;
            counts[1] += sum->sessionCount;
            break;
        case SessionTaskType::endEarly:
            focusMilliseconds += sum->millisecondsMinusPause;
            counts[2] += sum->sessionCount;
            distracted[size_t(sum->dayOfTime)] += sum->sessionCount;
            break;
        }
    }
    // Sums without parts of day tally under unknown, which no part then beats.
    TotalFocusBreakAndMostActiveDayPayload payload;
    payload.totalFocusSecond = millisecondsToSeconds(focusMilliseconds);
    payload.totalBreakSecond = millisecondsToSeconds(breakMilliseconds);
    payload.totalFocusedNeutralAndDistracted = {int(counts[0]), int(counts[1]), int(counts[2])};
    payload.mostFocusedDayOfTime = mostFrequent(focused);
    payload.mostDistractedDayOfTime = mostFrequent(distracted);
    return payload;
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
