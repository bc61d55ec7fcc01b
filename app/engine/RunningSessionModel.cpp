/*
 * Derives what a timer display shows from one stored snapshot: a start date, a pause instant, the
 * pause seconds gathered so far and a planned length. No value here ticks, since the remaining
 * time is measured at the stored pause date and not at the current time. The clock text is built
 * from that remaining time, while the two date methods shift the start by the pause buffer. A
 * separate mapping folds the machine's states into the coarser ones of the snapshot.
 */
#include "app/engine/RunningSessionModel.h"

#include "app/model/date/DurationText.h"
#include "platform/time/Clock.h"

#include <cmath>

namespace kairu {

namespace {

// Dates shift by whole milliseconds; the buffer may carry fractions of a second.
QDateTime plusSeconds(const QDateTime& date, double seconds)
{
    // Rounds to the nearest millisecond instead of cutting off, so 1.2346 seconds move the date by
    // 1235 ms.
    return date.addMSecs(qint64(std::llround(seconds * 1000.0)));
}

} // namespace

const RunningSessionModel& RunningSessionModel::empty(const Clock& clock)
{
    // Initialised once, so later calls ignore their `clock` and return the dates of the first
    // call.
    static const RunningSessionModel model = [&clock] {
        const QDateTime now = clock.now();
        const Project project{QString(), QStringLiteral("Kairu"), std::nullopt, ProjectStatus::active,
                              ColorHash::one};
        return RunningSessionModel{project, State::idle, QString(), now, now, 0, 1500};
    }();
    return model;
}

RunningSessionModel RunningSessionModel::emptyWithDefaultState(State state, const QDateTime& now)
{
    RunningSessionModel model{
        Project{QString(), QStringLiteral("Kairu"), std::nullopt, ProjectStatus::active, ColorHash::one},
        state,
        QString(),
        now,
        now,
        0,
        1500};
    return model;
}

QString RunningSessionModel::displayedTitle() const
{
    return title.isEmpty() ? QStringLiteral("\u2014") : title;
}

double RunningSessionModel::secondsLeft() const
{
    // With a start at 10:00:00, a pause at 10:10:00, a buffer of 120 and a length of 1500, this
    // gives 1500 - (600 - 120) = 1020. The result goes negative when the pause lies past the end;
    // nothing clamps it.
    const double pausedAt = double(startDate.msecsTo(pauseDate)) / 1000.0;
    return durationSecond - (pausedAt - pauseBuffer);
}

QDateTime RunningSessionModel::endDate() const
{
    // Time spent paused pushes the end back: 1500 planned seconds and a buffer of 120 end 1620
    // seconds after the start.
    return plusSeconds(startDate, durationSecond + pauseBuffer);
}

QDateTime RunningSessionModel::startDateWithPause() const
{
    return plusSeconds(startDate, pauseBuffer);
}

QString RunningSessionModel::clockString() const
{
    // Truncation goes toward zero: 59.9 becomes 59, and -1.5 becomes -1.
    return kairu::clockString(std::trunc(secondsLeft()));
}

QString RunningSessionModel::currentContextSystemName() const
{
    switch (state) {
    case State::idle:
        return QStringLiteral("clock.fill");
    case State::pause:
        return QStringLiteral("pause.fill");
    case State::session:
    case State::session_end:
        return QStringLiteral("play.fill");
    case State::rest:
    case State::rest_end:
        return QStringLiteral("cup.and.saucer.fill");
    }
    return {};
}

JsonResult<QByteArray> RunningSessionModel::encoded() const
{
    return encoder().encode(*this);
}

RunningSessionModelState toRunningSessionModelState(SessionState state)
{
    using S = SessionState;
    using R = RunningSessionModelState;
    // Without a default label, compilers can warn here when a new state is left unmapped.
    // Breathing already counts as a session, while reflection shows as idle.
    switch (state) {
    case S::session:
    case S::breathe:
        return R::session;
    case S::session_end:
        return R::session_end;
    case S::session_paused:
        return R::pause;
    case S::rest:
        return R::rest;
    case S::rest_end:
        return R::rest_end;
    case S::idle:
    case S::onboarding:
    case S::session_reflect:
    case S::onboarding_notification:
    case S::onboarding_reminder:
        return R::idle;
    }
    return R::idle;
}

} // namespace kairu
