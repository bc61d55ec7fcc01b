#pragma once

#include "app/automation/types/DebugMode.h"
#include "app/engine/SessionState.h"
#include "app/growth/types/Instrumentable.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace kairu {

class AppState;
class CountdownTimer;
class SessionMachineService;
class SessionStateProvidable;
class SessionTimerServicable;

// The commands of the focus screen. Each runs its timer command first; a refused command is dropped
// without a word: no usage event, and an open pop-up stays open. Shortcuts are bound in every state the
// screen serves and rely on that.
class WorkingScreenHandlers
{
public:
    using Source = UsageInstrumentation::Source;

    WorkingScreenHandlers(SessionTimerServicable& timer, Instrumentable& instr, AppState& appState,
                          const SessionStateProvidable& machine);

    // Its event says whether the session is paused now, read after the command; it names no source.
    void handlePlayOrPause();
    void handleBreak(Source source);
    void handleStopWorking(Source source);
    void handleAbandonSession(Source source);
    void handleRepeatSession(Source source);
    void handleIncrementBy5(Source source);
    void handleDecrementBy5(Source source);
    void handleToggleBackgroundSound(Source source);

private:
    SessionTimerServicable& m_timer;
    Instrumentable& m_instr;
    AppState& m_appState;
    const SessionStateProvidable& m_machine;
};

// The commands of the break screen, with the same rule for refused commands.
class RestScreenHandlers
{
public:
    using Source = UsageInstrumentation::Source;

    RestScreenHandlers(SessionTimerServicable& timer, Instrumentable& instr, AppState& appState,
                       const SessionMachineService& store);

    // The next session takes the intention shown in the header; the machine decides the rest.
    void handleStartSession(Source source);
    void handleFinishBreak(Source source);
    void handleAbandonBreak(Source source);
    void handleIncrementBy5(Source source);
    void handleDecrementBy5(Source source);
    void handleToggleBackgroundSound(Source source);

private:
    SessionTimerServicable& m_timer;
    Instrumentable& m_instr;
    AppState& m_appState;
    const SessionMachineService& m_store;
};

// Flips the background-sound preference and records the value written.
void toggleBackgroundSound(AppState& appState, Instrumentable& instr, UsageInstrumentation::Source source);

// The rows of the pop-up that ends a focus session, in their order.
enum class EndSessionItem { takeABreak, finishSession, abandonSession };

// A session opened at most 30 seconds ago can only be abandoned (except in the debug build); a break is
// offered only while the session runs unpaused.
QList<EndSessionItem> endSessionItems(SessionState state, const QDateTime& startDate, const QDateTime& now,
                                      bool debugMode = DEBUG_MODE());

// The times under the focus dial: "start → expected end" (moved by the pauses), "start → $pause" while
// paused, "start → $now" (lower-cased) once the countdown is over.
QString workingDeadlineText(SessionState state, const QDateTime& startDate, double totalSecond,
                            double pauseBuffer);
QString workingDeadlineText(SessionState state, const CountdownTimer& countdown);
// The times under the break clock: "start → planned end", or "start → $now" once the break has ended.
QString restDeadlineText(SessionState state, const QDateTime& startDate, double totalSecond);
QString restDeadlineText(SessionState state, const CountdownTimer& countdown);

// What a round button of a timer screen does when clicked.
enum class TimerScreenButtonAction {
    toggleBackgroundSound,
    playOrPause,
    openEndPopup,
    // Through their first-use tips.
    openRepeatPopup,
    takeABreak,
    startSession
};

struct TimerScreenButtonFace
{
    QString icon;
    bool white = false;
    // The hover help's key.
    QString help;
    // Scaled about the centre.
    double scale = 1;
    TimerScreenButtonAction action = TimerScreenButtonAction::openEndPopup;
    friend bool operator==(const TimerScreenButtonFace&, const TimerScreenButtonFace&) = default;
};

// What the focus screen shows in a state; it keeps nothing of its own.
struct WorkingFace
{
    // The finished face instead of the countdown dial.
    bool sessionEndDial = false;
    // 0 draws the dial grey.
    double dialSaturation = 1;
    // The pill and the ±5 buttons turn white on the category colour.
    bool white = false;
    // The category colour behind the screen.
    double backgroundOpacity = 0;
    std::array<TimerScreenButtonFace, 3> buttons;
};
WorkingFace workingFace(SessionState state, bool playBackgroundNoise, bool todoEnabled);

// What the break screen shows in a state.
struct RestFace
{
    QString title;
    // The clock counts the time since the end instead of the time left.
    bool countsUp = false;
    // The backdrop exists only with todos; its black veil darkens when the break ends.
    bool backdrop = false;
    double veilOpacity = 0.2;
    std::array<TimerScreenButtonFace, 3> buttons;
};
RestFace restFace(SessionState state, bool playBackgroundNoise, bool todoEnabled);
// The break clock's whole seconds (truncated toward zero), by the state.
qint64 restClockSeconds(SessionState state, const CountdownTimer& countdown);

// Where the quick settings' switch says it was flipped from: the focus screen, the break screen, or nowhere
// (no event) in the other states.
std::optional<UsageInstrumentation::Source> quickSettingSource(SessionState state);
// The quick settings' switch: records the flip (where the state has a source) before writing the value.
void setBackgroundSoundFromQuickSetting(AppState& appState, Instrumentable& instr, SessionState state,
                                        bool value);

} // namespace kairu
