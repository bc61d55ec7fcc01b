#include "app/calendar/ProjectedTodoModel.h"

#include "app/design/TodoSortableList.h"
#include "app/engine/ActiveSessionRepresentable.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/SessionState.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/model/date/DateHelpers.h"
#include "app/store/ProjectService.h"
#include "platform/time/Clock.h"

#include <QLocale>
#include <QPointer>

#include <algorithm>

namespace kairu {

ProjectedTodoModel::ProjectedTodoModel(TodoSortableList& todoList,
                                       SessionMachineService& sessionMachineService,
                                       ProjectService& projectService, const Clock& clock,
                                       Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_todoList(todoList), m_sessionMachineService(sessionMachineService),
      m_projectService(projectService), m_clock(clock), m_scheduler(scheduler)
{
    connect(&sessionMachineService, &SessionMachineService::stateChanged, this,
            &ProjectedTodoModel::invalidateTodoCalendars);
    connect(&todoList, &SortableListSignals::itemsChanged, this,
            &ProjectedTodoModel::invalidateTodoCalendars);
    connect(&projectService, &ProjectService::activeProjectsChanged, this,
            &ProjectedTodoModel::invalidateTodoCalendars);
    connect(&sessionMachineService.countdownTimer(), &CountdownTimer::changed, this,
            &ProjectedTodoModel::countdownChanged);
    invalidateTodoCalendars();
    m_nextRefresh = nextRefreshAfter(m_clock.now());
    armRefresh();
}

QDateTime ProjectedTodoModel::nextRefreshAfter(const QDateTime& now)
{
    const qint64 at = now.toMSecsSinceEpoch();
    return now.addMSecs(nextMultipleAfter(at, REFRESH_INTERVAL) - at);
}

void ProjectedTodoModel::refreshIfDue()
{
    const QDateTime now = m_clock.now();
    // The shared tick may read the wall clock a hair before the quarter minute it runs for.
    static constexpr qint64 earlyTick = 50;
    const qint64 interval = REFRESH_INTERVAL.count();
    const qint64 late = m_nextRefresh.msecsTo(now);
    if (late >= -earlyTick) {
        // After a long sleep the missed refreshes collapse into this one.
        m_nextRefresh = m_nextRefresh.addMSecs((std::max<qint64>(0, late) / interval + 1) * interval);
        invalidateTodoCalendars();
    }
    armRefresh();
}

void ProjectedTodoModel::armRefresh()
{
    // While the countdown ticks, its tick comes within a second of the due time; the timer stays as a
    // fallback a little after that, should the ticks stop unnoticed.
    static constexpr qint64 tickAllowance = 1'250;
    const bool ticking = m_sessionMachineService.countdownTimer().isTicking();
    if (!ticking) {
        if (m_watchers == 0) {
            // Nothing shows the blocks: a change of state or of the todos still recomputes them, and the
            // next watcher catches up on the refreshes missed.
            m_timer.cancel();
            m_armedForTicks = false;
            return;
        }
        // Idle, the refresh runs on the quarter-minute tick the calendar views share.
        if (m_armedForTicks || !m_timer.isActive())
            m_timer = m_scheduler.everyAligned(REFRESH_INTERVAL, [this] { refreshIfDue(); });
        m_armedForTicks = false;
        return;
    }
    m_armedForTicks = true;
    const qint64 wait = std::max<qint64>(0, m_clock.now().msecsTo(m_nextRefresh));
    m_timer = m_scheduler.after(Scheduler::Duration(wait + tickAllowance),
                                [this] { refreshIfDue(); }, TimerPrecision::Precise);
}

void ProjectedTodoModel::countdownChanged()
{
    const bool ticking = m_sessionMachineService.countdownTimer().isTicking();
    if (ticking && m_clock.now() >= m_nextRefresh)
        refreshIfDue();
    else if (ticking != m_armedForTicks)
        armRefresh();
}

Cancellable ProjectedTodoModel::watch()
{
    if (++m_watchers == 1)
        refreshIfDue();
    return Cancellable([model = QPointer<ProjectedTodoModel>(this)] {
        if (model && --model->m_watchers == 0)
            model->armRefresh();
    });
}

QDateTime ProjectedTodoModel::projectedEndDate() const
{
    return m_calculatedTodoCalendars.isEmpty() ? m_clock.now()
                                               : m_calculatedTodoCalendars.constLast().endDate;
}

QString ProjectedTodoModel::projectedDisplayedEndDate() const
{
    return QLocale().toString(projectedEndDate().toLocalTime().time(), QLocale::ShortFormat);
}

void ProjectedTodoModel::invalidateTodoCalendars()
{
    const QDateTime now = m_clock.now();
    const SessionState state = m_sessionMachineService.state();
    const CountdownTimer& countdown = m_sessionMachineService.countdownTimer();
    const QDateTime countdownEnd = dateAddingSeconds(countdown.startDate(), countdown.totalSecond());
    QDateTime cursor = state == SessionState::idle ? now : countdown.startDate();
    QList<NewCalendarItemModel> blocks;
    const auto append = [&](const QString& id, const QDateTime& end, NewCalendarItemModel::Variant variant) {
        blocks.append(
            NewCalendarItemModel(id, cursor, end, {}, {}, std::move(variant), false, 0, m_projectService));
        cursor = dateAddingSeconds(end, TEMPORARY_BREAK_THRESHOLD);
    };

    // A session bound to a todo has no block of its own: its todo, first in the list, stands for it.
    if (sessionPossibleStates().contains(state)) {
        const std::shared_ptr<const ActiveSessionRepresentable> active =
            m_sessionMachineService.activeSession();
        if (const auto* free = dynamic_cast<const FreeActiveSession*>(active.get()))
            append(QStringLiteral("free_session"), state == SessionState::session ? countdownEnd : now,
                   NewCalendarItemModel::UnknownSession{free->mainTask(), free->color()});
    }
    if (restPossibleStates().contains(state))
        append(QStringLiteral("rest"), state == SessionState::rest ? countdownEnd : now,
               NewCalendarItemModel::ProjectedSession{});

    bool first = true;
    for (const TodoStruct& todo : m_todoList.items()) {
        // A todo whose time is used up is projected with its whole goal again.
        const qint64 remaining = qint64(todo.goalDuration) - qint64(todo.durationSpent);
        const qint64 duration = remaining > 0 ? remaining : qint64(todo.goalDuration);
        QDateTime end = cursor.addSecs(duration);
        if (first && end <= now)
            end = now;
        first = false;
        append(todo.id, end, NewCalendarItemModel::ProjectedSessionTodo{todo});
    }
    m_calculatedTodoCalendars = std::move(blocks);
    Q_EMIT changed();
}

} // namespace kairu
