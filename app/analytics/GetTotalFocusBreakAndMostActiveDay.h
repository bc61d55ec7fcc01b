#pragma once

#include "app/analytics/types/TotalFocusBreakAndMostActiveDayPayload.h"
#include "app/model/breakdown/BreakdownDayWrapper.h"
#include "app/model/session/SessionTaskStruct.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <span>
#include <utility>

namespace kairu {

struct DayPieceSum;

// The headline figures of a period's pieces, already cut to it; the dates only name the period. Breaks add
// their whole span, pauses nothing, focus kinds their time less pauses. Sessions are counted once, in the
// piece they first appear in, and tallied by the part of day of their own start: fullFocus as focused,
// endEarly as distracted. A tally's most frequent part wins, ties going to noon, morning, midnight, night in
// that order; an empty tally gives unknown.
TotalFocusBreakAndMostActiveDayPayload
getTotalFocusBreakAndMostActiveDay(const QList<BreakdownDayWrapper<SessionTaskStruct>>& pieces,
                                   const QDateTime& startDate, const QDateTime& endDate);
// The same from the pieces' sums; sums made without a first day tell no parts of day apart and give unknown.
TotalFocusBreakAndMostActiveDayPayload getTotalFocusBreakAndMostActiveDay(const QList<DayPieceSum>& sums);
// The same from sums picked out of a list.
TotalFocusBreakAndMostActiveDayPayload
getTotalFocusBreakAndMostActiveDay(std::span<const DayPieceSum* const> sums);

// The mood line "3 ↑ · 1 → · 0 ↓" and the focus line "2h 5min Focus".
std::pair<QString, QString> generateMoodStatistic(int totalFocus, int totalNeutral, int totalDistracted,
                                                  double totalFocusSecond);

} // namespace kairu
