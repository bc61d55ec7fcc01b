#pragma once

#include "app/engine/SessionState.h"
#include "app/model/project/Project.h"
#include "app/model/record/RecordFields.h"
#include "platform/codable/EnumText.h"
#include "platform/codable/Json.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace kairu {

class Clock;

// The coarse timer state the widgets show.
enum class RunningSessionModelState { idle, pause, session, session_end, rest, rest_end };

KAIRU_ENUM_TEXT(RunningSessionModelState, {RunningSessionModelState::idle, "idle"},
                {RunningSessionModelState::pause, "pause"}, {RunningSessionModelState::session, "session"},
                {RunningSessionModelState::session_end, "session_end"},
                {RunningSessionModelState::rest, "rest"}, {RunningSessionModelState::rest_end, "rest_end"})

// The running timer as the widget extension reads it from the app-group suite.
struct RunningSessionModel
{
    using State = RunningSessionModelState;

    Project project;
    State state = State::idle;
    QString title;
    QDateTime startDate;
    // When the current or last pause began.
    QDateTime pauseDate;
    double pauseBuffer = 0;
    double durationSecond = 0;

    static constexpr auto jsonFields()
    {
        using R = RunningSessionModel;
        return std::tuple{field("project", &R::project),
                          field("state", &R::state),
                          field("title", &R::title),
                          field("startDate", &R::startDate),
                          field("pauseDate", &R::pauseDate),
                          field("pauseBuffer", &R::pauseBuffer),
                          field("durationSecond", &R::durationSecond)};
    }
    KAIRU_RECORD_EQUALITY(RunningSessionModel)

    // The idle snapshot shown before anything was written: made on the first call, with `clock`'s time then.
    static const RunningSessionModel& empty(const Clock& clock);
    // The empty snapshot with another state, both dates set to `now`.
    static RunningSessionModel emptyWithDefaultState(State state, const QDateTime& now);

    bool isSession() const { return state == State::session || state == State::session_end; }
    bool isBreak() const { return state == State::rest || state == State::rest_end; }
    // The title, or an em dash when there is none.
    QString displayedTitle() const;
    // The seconds left at the pause instant.
    double secondsLeft() const;
    QDateTime endDate() const;
    QDateTime startDateWithPause() const;
    QString clockString() const;
    // The system symbol name for the state.
    QString currentContextSystemName() const;

    // The JSON bytes with snake-case keys and ISO-8601 dates.
    JsonResult<QByteArray> encoded() const;
};

RunningSessionModelState toRunningSessionModelState(SessionState state);

} // namespace kairu
