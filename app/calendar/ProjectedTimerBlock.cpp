/*
 * Derives the block's span from the store's state and countdown and picks its colour, keeping
 * nothing between calls, so a caller must ask again to see time move.
 */
#include "app/calendar/ProjectedTimerBlock.h"

#include "app/engine/CountdownTimer.h"
#include "app/engine/SessionMachineObservable.h"
#include "app/engine/SessionState.h"
#include "app/model/date/DateHelpers.h"
#include "app/model/project/NamedColors.h"

#include <cstdlib>

namespace kairu {

ProjectedTimerBlock projectedTimerBlock(const SessionMachineObservable& store, qint64 idleTotalSecond,
                                        const ui::NamedColor& activeColor, const QDateTime& now,
                                        const ProjectServicable& projectService, double calendarHeight)
{
    const SessionState state = store.state();
    const CountdownTimer& countdown = store.countdownTimer();
    const bool idle = state == SessionState::idle;
    const QDateTime start = idle ? now : countdown.startDate();
    QDateTime end;
    // With the dial at -300 and a pause buffer of 0, the block ends 300 seconds after `now`. In
    // the two ended states it grows with each later `now`; otherwise the countdown's start and
    // total fix its end.
    if (idle)
        // A dial turned below zero still shows a block of its length.
        end = dateAddingSeconds(now, double(std::llabs(idleTotalSecond)) + countdown.pauseBuffer());
    else if (state == SessionState::session_end || state == SessionState::rest_end)
        end = now;
    else
        end = dateAddingSeconds(countdown.startDate(), countdown.totalSecond());
    const bool gray = restPossibleStates().contains(state) || idleTotalSecond < 0;
    // Notes and pauses stay empty, and the id is the same on each call, so it cannot tell two
    // projections apart.
    return {NewCalendarItemModel(QStringLiteral("wohooo"), start, end, {}, {},
                                 NewCalendarItemModel::ProjectedSession{}, false, calendarHeight,
                                 projectService),
            gray ? DSGray() : activeColor};
}

} // namespace kairu
