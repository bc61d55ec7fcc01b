#pragma once

#include "app/calendar/types/NewCalendarItemModel.h"
#include "platform/time/Scheduler.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

namespace kairu {

class Clock;
class ProjectService;
class SessionMachineService;
class TodoSortableList;

// Where the near future goes: the running focus session or break, then every todo of the app's todo list
// laid end to end, each followed by five minutes. Recomputed from scratch on each change of the timer's
// state, of the todo list and of the active categories, and every 15 seconds. The todo page shows the end
// of the last block and the day calendar draws the blocks, both from the one list, so they never disagree.
// While the countdown ticks, the 15-second refresh rides on its first tick at or after the refresh is due,
// so a running session wakes the app once a second rather than once more every 15 seconds. With no
// countdown ticking it runs only while some view that shows the blocks watches them: a closed window
// leaves the app asleep, and the first watcher finds the blocks brought up to date.
// GUI thread only.
class ProjectedTodoModel : public QObject
{
    Q_OBJECT

public:
    // The gap left after every block, in seconds.
    static constexpr double TEMPORARY_BREAK_THRESHOLD = 300;
    static constexpr Scheduler::Duration REFRESH_INTERVAL{15'000};

    // Everything given outlives the model.
    ProjectedTodoModel(TodoSortableList& todoList, SessionMachineService& sessionMachineService,
                       ProjectService& projectService, const Clock& clock, Scheduler& scheduler,
                       QObject* parent = nullptr);

    // The blocks in time order: "free_session", "rest", then one per todo under the todo's id. Their hour
    // height is 0: the calendar puts in its own before it lays them out.
    const QList<NewCalendarItemModel>& calculatedTodoCalendars() const { return m_calculatedTodoCalendars; }
    // The end of the last block, or now when there is none.
    QDateTime projectedEndDate() const;
    // That time alone, in the short time style of the user's locale.
    QString projectedDisplayedEndDate() const;
    void invalidateTodoCalendars();

    // Held by a view while it shows the blocks; the watch ends when the handle goes, even after the model.
    [[nodiscard]] Cancellable watch();

Q_SIGNALS:
    // The blocks were computed again.
    void changed();

private:
    static QDateTime nextRefreshAfter(const QDateTime& now);
    void refreshIfDue();
    void armRefresh();
    void countdownChanged();

    TodoSortableList& m_todoList;
    SessionMachineService& m_sessionMachineService;
    ProjectService& m_projectService;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    QList<NewCalendarItemModel> m_calculatedTodoCalendars;
    // Due on the quarter minutes the calendar views refresh on, so that idle they wake the app together.
    QDateTime m_nextRefresh;
    Cancellable m_timer;
    // Whether the timer was armed to leave the refresh to the countdown's tick; else it is the shared
    // quarter-minute tick, once armed.
    bool m_armedForTicks = false;
    int m_watchers = 0;
};

} // namespace kairu
