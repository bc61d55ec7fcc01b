/*
 * Backs the working and rest screens: it runs their commands and works out their texts, buttons
 * and dial. A handler sends its command to the timer service and records a usage event only when
 * the command succeeded; most of those that end or replace the session then also close the
 * running-timer pop-up. The background sound is the exception, as it writes the app setting
 * directly. The text and face functions compute from the state and numbers passed in, with
 * overloads that read the countdown.
 */
#include "app/main/RunningTimerScreens.h"

#include "app/engine/CountdownTimer.h"
#include "app/engine/SessionStateProvidable.h"
#include "app/engine/SessionTimerServicable.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/model/Localization.h"
#include "app/model/date/DateFormatter.h"
#include "app/settings/appstate/AppState.h"

#include <cmath>

namespace kairu {

namespace {

using EventName = UsageInstrumentation::EventName;
using Source = UsageInstrumentation::Source;

// Both screens move the countdown by this many minutes and say so in the event.
constexpr int stepMinutes = 5;
// Within this long after the start a session can only be abandoned.
constexpr qint64 justStartedMs = 30 * 1000;

QVariantMap sourceProperty(Source source)
{
    return {{QStringLiteral("source"), toString(source)}};
}

// The value is the positive step for decrements as well; the event's name tells the direction.
QVariantMap stepProperties(Source source)
{
    QVariantMap properties = sourceProperty(source);
    properties.insert(QStringLiteral("value"), stepMinutes);
    return properties;
}

// Records the event only for a command that happened; closes the pop-up after it when asked.
void recordIfDone(const SessionCommandResult& result, Instrumentable& instr, EventName name,
                  const QVariantMap& properties, AppState* closePopupOf = nullptr)
{
    // A refused command leaves no trace: no event is sent and the pop-up stays open.
    if (!result)
        return;
    instr.track(name, properties);
    if (closePopupOf)
        closePopupOf->setRunningTimerPopupType(std::nullopt);
}

QString shortTime(const QDateTime& date)
{
    return localizedStringTime(date);
}

QString startToNow(const QDateTime& startDate)
{
    return shortTime(startDate) + QStringLiteral(" → ") + localizedString(QStringLiteral("$now")).toLower();
}

QDateTime plusSeconds(const QDateTime& date, double seconds)
{
    // Rounds to whole milliseconds, so fractions of a second survive: 1500.25 seconds adds
    // 1,500,250 ms.
    return date.addMSecs(std::llround(seconds * 1000));
}

TimerScreenButtonFace volumeButton(bool playBackgroundNoise, bool white)
{
    // The icon shows the present setting, not what a press would bring.
    return {playBackgroundNoise ? QStringLiteral("volume-2") : QStringLiteral("volume-x"), white,
            QStringLiteral("$toggle_background_sound"), 0.85, TimerScreenButtonAction::toggleBackgroundSound};
}

TimerScreenButtonFace endButton(bool white, const QString& help)
{
    return {QStringLiteral("square"), white, help, 0.85, TimerScreenButtonAction::openEndPopup};
}

} // namespace

void toggleBackgroundSound(AppState& appState, Instrumentable& instr, Source source)
{
    // The new value is computed once, so the setting and the event cannot disagree.
    const bool enabled = !appState.playBackgroundNoiseOnSession();
    appState.setPlayBackgroundNoiseOnSession(enabled);
    QVariantMap properties = sourceProperty(source);
    properties.insert(QStringLiteral("enabled"), enabled);
    instr.track(EventName::SetBackgroundSound, properties);
}

WorkingScreenHandlers::WorkingScreenHandlers(SessionTimerServicable& timer, Instrumentable& instr,
                                             AppState& appState, const SessionStateProvidable& machine)
    : m_timer(timer), m_instr(instr), m_appState(appState), m_machine(machine)
{
}

void WorkingScreenHandlers::handlePlayOrPause()
{
    // A refused toggle is not recorded.
    if (!m_timer.togglePause())
        return;
    // The state is read after the toggle, so `enabled` is true when this press paused the session
    // and false when it resumed it.
    m_instr.track(EventName::PauseSession,
                  {{QStringLiteral("enabled"), m_machine.state() == SessionState::session_paused}});
}

void WorkingScreenHandlers::handleBreak(Source source)
{
    recordIfDone(m_timer.startBreak(), m_instr, EventName::TakeABreak, sourceProperty(source), &m_appState);
}

void WorkingScreenHandlers::handleStopWorking(Source source)
{
    recordIfDone(m_timer.stopWorking(), m_instr, EventName::StopWorking, sourceProperty(source), &m_appState);
}

void WorkingScreenHandlers::handleAbandonSession(Source source)
{
    recordIfDone(m_timer.abandonSession(), m_instr, EventName::AbandonSession, sourceProperty(source),
                 &m_appState);
}

void WorkingScreenHandlers::handleRepeatSession(Source source)
{
    recordIfDone(m_timer.repeatSession(), m_instr, EventName::RepeatSession, sourceProperty(source),
                 &m_appState);
}

void WorkingScreenHandlers::handleIncrementBy5(Source source)
{
    // No app state is passed, so the pop-up is left as it is after a step.
    recordIfDone(m_timer.incrementBy5(), m_instr, EventName::IncrementSessionBy, stepProperties(source));
}

void WorkingScreenHandlers::handleDecrementBy5(Source source)
{
    recordIfDone(m_timer.decrementBy5(), m_instr, EventName::DecrementSessionBy, stepProperties(source));
}

void WorkingScreenHandlers::handleToggleBackgroundSound(Source source)
{
    toggleBackgroundSound(m_appState, m_instr, source);
}

RestScreenHandlers::RestScreenHandlers(SessionTimerServicable& timer, Instrumentable& instr,
                                       AppState& appState, const SessionMachineService& store)
    : m_timer(timer), m_instr(instr), m_appState(appState), m_store(store)
{
}

void RestScreenHandlers::handleStartSession(Source source)
{
    StartSessionParams params;
    params.variant = StartSessionParams::Variant::free;
    // The new session takes over the main task held in the store as its title.
    params.title = m_store.mainTask();
    params.skipBreathe = false;
    // Starting a session leaves the pop-up setting alone, unlike finishing or abandoning the break
    // below.
    recordIfDone(m_timer.startSession(params), m_instr, EventName::StartSession, sourceProperty(source));
}

void RestScreenHandlers::handleFinishBreak(Source source)
{
    recordIfDone(m_timer.stopWorking(StopWorkingParams{false}), m_instr, EventName::StopWorking,
                 sourceProperty(source), &m_appState);
}

void RestScreenHandlers::handleAbandonBreak(Source source)
{
    // The same timer command as for a working session; only the event's name tells that a break
    // was abandoned.
    recordIfDone(m_timer.abandonSession(), m_instr, EventName::AbandonBreak, sourceProperty(source),
                 &m_appState);
}

void RestScreenHandlers::handleIncrementBy5(Source source)
{
    // Shares the timer's step command with the working screen, but is recorded as a change to the
    // break.
    recordIfDone(m_timer.incrementBy5(), m_instr, EventName::IncrementBreakBy, stepProperties(source));
}

void RestScreenHandlers::handleDecrementBy5(Source source)
{
    recordIfDone(m_timer.decrementBy5(), m_instr, EventName::DecrementBreakBy, stepProperties(source));
}

void RestScreenHandlers::handleToggleBackgroundSound(Source source)
{
    toggleBackgroundSound(m_appState, m_instr, source);
}

QList<EndSessionItem> endSessionItems(SessionState state, const QDateTime& startDate, const QDateTime& now,
                                      bool debugMode)
{
    // The limit is inclusive: 30,000 ms after the start only abandoning is offered, and from
    // 30,001 ms the other items return. A start later than `now` gives a negative distance and
    // also counts as just started. Debug mode lifts the limit.
    const bool justStarted = !debugMode && startDate.msecsTo(now) <= justStartedMs;
    QList<EndSessionItem> items;
    // A break is offered only while the session is in the plain session state; a paused one can be
    // finished or abandoned.
    if (!justStarted && state == SessionState::session)
        items << EndSessionItem::takeABreak;
    if (!justStarted)
        items << EndSessionItem::finishSession;
    // Added without a condition, so the list always has at least one item.
    items << EndSessionItem::abandonSession;
    return items;
}

QString workingDeadlineText(SessionState state, const QDateTime& startDate, double totalSecond,
                            double pauseBuffer)
{
    // Once the session has ended the planned end no longer matters, and the text runs up to now.
    if (state == SessionState::session_end)
        return startToNow(startDate);
    // The pauses push the end back: a start at 9:00 with 1500 seconds planned and 120 seconds of
    // pauses ends at 9:27. While paused, the word for pause stands in place of that time.
    const QString end = state == SessionState::session_paused
                            ? localizedString(QStringLiteral("$pause"))
                            : shortTime(plusSeconds(startDate, totalSecond + pauseBuffer));
    return QStringList{shortTime(startDate), QStringLiteral("→"), end}.join(QLatin1Char(' '));
}

QString workingDeadlineText(SessionState state, const CountdownTimer& countdown)
{
    return workingDeadlineText(state, countdown.startDate(), countdown.totalSecond(),
                               countdown.pauseBuffer());
}

QString restDeadlineText(SessionState state, const QDateTime& startDate, double totalSecond)
{
    if (state == SessionState::rest_end)
        return startToNow(startDate);
    // Unlike the working text, this adds no pause time: a 300-second break from 10:00 ends at
    // 10:05.
    return shortTime(startDate) + QStringLiteral(" → ") + shortTime(plusSeconds(startDate, totalSecond));
}

QString restDeadlineText(SessionState state, const CountdownTimer& countdown)
{
    return restDeadlineText(state, countdown.startDate(), countdown.totalSecond());
}

WorkingFace workingFace(SessionState state, bool playBackgroundNoise, bool todoEnabled)
{
    WorkingFace face;
    // The reflection shares the end dial only. It does not take the early return below, so it
    // keeps the ordinary colours and buttons.
    if (state == SessionState::session_end || state == SessionState::session_reflect) {
        face.sessionEndDial = true;
    }
    // A paused session drains the dial of colour.
    face.dialSaturation = state == SessionState::session_paused ? 0 : 1;
    if (state == SessionState::session_end) {
        face.white = true;
        face.backgroundOpacity = todoEnabled ? 1 : 0;
        // These replace the sound and pause buttons, and the break button in the middle is the
        // full-size one.
        face.buttons = {
            TimerScreenButtonFace{QStringLiteral("repeat"), true, QStringLiteral("$tutorial_repeat_session"),
                                  0.85, TimerScreenButtonAction::openRepeatPopup},
            TimerScreenButtonFace{QStringLiteral("coffee"), true, QStringLiteral("$tutorial_take_a_break"), 1,
                                  TimerScreenButtonAction::takeABreak},
            endButton(true, QStringLiteral("$other"))};
        return face;
    }
    // This icon shows what a press will do, play while paused and pause otherwise, yet the help
    // text is the same for both.
    const bool paused = state == SessionState::session_paused;
    face.buttons = {volumeButton(playBackgroundNoise, false),
                    TimerScreenButtonFace{paused ? QStringLiteral("play") : QStringLiteral("pause"), false,
                                          QStringLiteral("$pause_session"), 1,
                                          TimerScreenButtonAction::playOrPause},
                    endButton(false, QStringLiteral("$other"))};
    return face;
}

RestFace restFace(SessionState state, bool playBackgroundNoise, bool todoEnabled)
{
    const bool ended = state == SessionState::rest_end;
    RestFace face;
    face.title = ended ? QStringLiteral("$break_ended") : QStringLiteral("$taking_a_break");
    // Has to match restClockSeconds(), which returns the remaining time only in the rest state and
    // the elapsed time otherwise.
    face.countsUp = state != SessionState::rest;
    face.backdrop = todoEnabled;
    // The same two opacities as the dark grey layer in backdropLayers(); change them together to
    // keep both looks alike.
    face.veilOpacity = ended ? 0.6 : 0.2;
    face.buttons = {volumeButton(playBackgroundNoise, true),
                    TimerScreenButtonFace{QStringLiteral("play"), true, QString(), 1,
                                          TimerScreenButtonAction::startSession},
                    endButton(true, QString())};
    return face;
}

qint64 restClockSeconds(SessionState state, const CountdownTimer& countdown)
{
    const double seconds =
        state == SessionState::rest ? countdown.secondRemaining() : countdown.relativeSecondElapsed();
    // Drops the fraction towards zero: 59.9 shows as 59, and -0.5 as 0 instead of -1.
    return static_cast<qint64>(std::trunc(seconds));
}

std::optional<UsageInstrumentation::Source> quickSettingSource(SessionState state)
{
    switch (state) {
    case SessionState::breathe:
    case SessionState::session:
    case SessionState::session_end:
        return Source::WorkingViewQuickSettingBackgroundSoundToggleButton;
    case SessionState::rest:
    case SessionState::rest_end:
        return Source::RestViewQuickSettingBackgroundSoundToggleButton;
    // The remaining states, the paused session among them, have no source to report.
    default:
        return std::nullopt;
    }
}

void setBackgroundSoundFromQuickSetting(AppState& appState, Instrumentable& instr, SessionState state,
                                        bool value)
{
    // The source only decides whether an event is sent. In a state without one, such as
    // session_paused, the setting below is still changed, but nothing is recorded.
    if (const std::optional<Source> source = quickSettingSource(state)) {
        QVariantMap properties = sourceProperty(*source);
        properties.insert(QStringLiteral("enabled"), value);
        instr.track(EventName::SetBackgroundSound, properties);
    }
    // Takes the given value instead of flipping the current one, so repeating the call with the
    // same value keeps the setting.
    appState.setPlayBackgroundNoiseOnSession(value);
}

} // namespace kairu
