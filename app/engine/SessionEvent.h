/*
 * Defines the input of the session machine as a kind plus a variant that holds the data for that
 * kind. Events are built either from a kind alone, which fills in a default payload, or through a
 * static factory that takes the data. A receiver looks at the kind first and then asks the
 * matching accessor for a pointer into the event. The constructor that takes both parts is
 * private, which keeps kind and payload type in step.
 */
#pragma once

#include "app/engine/SessionEventParams.h"
#include "app/engine/SessionStatus.h"
#include "platform/codable/EnumText.h"

#include <QDateTime>
#include <variant>

namespace kairu {

// The cases of `SessionEvent`, without their payloads.
enum class SessionEventKind {
    // The underscore is needed because `auto` is a keyword; the text form below drops it.
    auto_,
    endOnboarding,
    resetOnboarding,
    initFocus,
    startFocus,
    timerEnds,
    takeRest,
    stopWorking,
    abandonSession,
    navigateToIdle,
    incrementTimerByFive,
    decrementTimerByFive,
    togglePauseTimer,
    timeOverflow,
    overflowTimeEstimation,
    overrideState,
    recordCurrentAndStartNewSession,
    overrideSession,
    overrideRest,
    updateActiveSession,
    onboardingNotification,
    onboardingReminder,
};

// Case names, for log lines.
KAIRU_ENUM_TEXT(SessionEventKind, {SessionEventKind::auto_, "auto"},
                {SessionEventKind::endOnboarding, "endOnboarding"},
                {SessionEventKind::resetOnboarding, "resetOnboarding"},
                {SessionEventKind::initFocus, "initFocus"}, {SessionEventKind::startFocus, "startFocus"},
                {SessionEventKind::timerEnds, "timerEnds"}, {SessionEventKind::takeRest, "takeRest"},
                {SessionEventKind::stopWorking, "stopWorking"},
                {SessionEventKind::abandonSession, "abandonSession"},
                {SessionEventKind::navigateToIdle, "navigateToIdle"},
                {SessionEventKind::incrementTimerByFive, "incrementTimerByFive"},
                {SessionEventKind::decrementTimerByFive, "decrementTimerByFive"},
                {SessionEventKind::togglePauseTimer, "togglePauseTimer"},
                {SessionEventKind::timeOverflow, "timeOverflow"},
                {SessionEventKind::overflowTimeEstimation, "overflowTimeEstimation"},
                {SessionEventKind::overrideState, "overrideState"},
                {SessionEventKind::recordCurrentAndStartNewSession, "recordCurrentAndStartNewSession"},
                {SessionEventKind::overrideSession, "overrideSession"},
                {SessionEventKind::overrideRest, "overrideRest"},
                {SessionEventKind::updateActiveSession, "updateActiveSession"},
                {SessionEventKind::onboardingNotification, "onboardingNotification"},
                {SessionEventKind::onboardingReminder, "onboardingReminder"})

// An input of the session machine: one case, with a payload for seven of them.
class SessionEvent
{
public:
    using Kind = SessionEventKind;

    // Equality covers both members, so two overrides with the same status but a different `force`
    // are different events.
    struct OverrideState
    {
        SessionStatus status;
        bool force = false;
        friend bool operator==(const OverrideState&, const OverrideState&) = default;
    };
    // The payload of both `overrideSession` and `overrideRest`.
    struct OverrideTiming
    {
        QDateTime newStartDate;
        // Whole seconds, stored as given: neither the factories nor the constructor check the sign
        // or the range.
        qint64 totalSecond = 0;
        friend bool operator==(const OverrideTiming&, const OverrideTiming&) = default;
    };

    // A case with its default payload, where it has one.
    explicit SessionEvent(Kind kind);

    // The braced return picks the private two-part constructor, which therefore must not become
    // explicit. Parameters are taken by value and moved on, so a temporary is not copied on its
    // way into the payload.
    static SessionEvent initFocus(InitFocusParams params) { return {Kind::initFocus, std::move(params)}; }
    static SessionEvent takeRest(TakeRestParams params) { return {Kind::takeRest, std::move(params)}; }
    // Passed without a move because the struct holds a single bool, for which moving and copying
    // are the same.
    static SessionEvent stopWorking(StopWorkingParams params) { return {Kind::stopWorking, params}; }
    static SessionEvent overrideState(SessionStatus status, bool force)
    {
        return {Kind::overrideState, OverrideState{std::move(status), force}};
    }
    static SessionEvent overrideSession(QDateTime newStartDate, qint64 totalSecond)
    {
        return {Kind::overrideSession, OverrideTiming{std::move(newStartDate), totalSecond}};
    }
    // Builds the same payload type as overrideSession(); a wrong kind here would compile and turn
    // a break override into a session override.
    static SessionEvent overrideRest(QDateTime newStartDate, qint64 totalSecond)
    {
        return {Kind::overrideRest, OverrideTiming{std::move(newStartDate), totalSecond}};
    }
    static SessionEvent updateActiveSession(UpdateActiveSessionParams params)
    {
        return {Kind::updateActiveSession, std::move(params)};
    }

    // The kind is fixed by the constructor and has no setter; only assigning a whole event changes
    // it, together with the payload.
    Kind kind() const { return m_kind; }
    // The payload of the case; null when the event is another case.
    const InitFocusParams* initFocusParams() const { return payload<InitFocusParams>(); }
    const TakeRestParams* takeRestParams() const { return payload<TakeRestParams>(); }
    const StopWorkingParams* stopWorkingParams() const { return payload<StopWorkingParams>(); }
    const OverrideState* overrideStateParams() const { return payload<OverrideState>(); }
    // Non-null for both `overrideSession` and `overrideRest`, so a caller must also check the kind
    // to know which countdown is meant.
    const OverrideTiming* overrideTimingParams() const { return payload<OverrideTiming>(); }
    const UpdateActiveSessionParams* updateActiveSessionParams() const
    {
        return payload<UpdateActiveSessionParams>();
    }

    // This and the following predicates compare the kind alone. They are true whether the payload
    // was given or defaulted, so they say nothing about which optional fields are filled.
    bool isAuto() const { return m_kind == Kind::auto_; }
    bool isEndOnboarding() const { return m_kind == Kind::endOnboarding; }
    bool isResetOnboarding() const { return m_kind == Kind::resetOnboarding; }
    bool isInitFocus() const { return m_kind == Kind::initFocus; }
    bool isStartFocus() const { return m_kind == Kind::startFocus; }
    bool isTimerEnds() const { return m_kind == Kind::timerEnds; }
    bool isTakeRest() const { return m_kind == Kind::takeRest; }
    bool isStopWorking() const { return m_kind == Kind::stopWorking; }
    bool isAbandonSession() const { return m_kind == Kind::abandonSession; }
    bool isNavigateToIdle() const { return m_kind == Kind::navigateToIdle; }
    bool isIncrementTimerByFive() const { return m_kind == Kind::incrementTimerByFive; }
    bool isDecrementTimerByFive() const { return m_kind == Kind::decrementTimerByFive; }
    bool isTogglePauseTimer() const { return m_kind == Kind::togglePauseTimer; }
    bool isTimeOverflow() const { return m_kind == Kind::timeOverflow; }
    bool isOverflowTimeEstimation() const { return m_kind == Kind::overflowTimeEstimation; }
    bool isOverrideState() const { return m_kind == Kind::overrideState; }
    bool isRecordCurrentAndStartNewSession() const { return m_kind == Kind::recordCurrentAndStartNewSession; }
    bool isOverrideSession() const { return m_kind == Kind::overrideSession; }
    bool isOverrideRest() const { return m_kind == Kind::overrideRest; }
    bool isUpdateActiveSession() const { return m_kind == Kind::updateActiveSession; }
    bool isOnboardingNotification() const { return m_kind == Kind::onboardingNotification; }
    bool isOnboardingReminder() const { return m_kind == Kind::onboardingReminder; }

    // Compares the kind as well as the payload. That matters for the two timing overrides: with
    // equal dates and lengths their payloads match, and just the kind makes them unequal.
    friend bool operator==(const SessionEvent&, const SessionEvent&) = default;

private:
    using Payload = std::variant<std::monostate, InitFocusParams, TakeRestParams, StopWorkingParams,
                                 OverrideState, OverrideTiming, UpdateActiveSessionParams>;

    // Does not check that the payload fits the kind. The factories and defaultPayload() must pair
    // them correctly, or the accessor for that kind returns null.
    SessionEvent(Kind kind, Payload payload) : m_kind(kind), m_payload(std::move(payload)) {}
    static Payload defaultPayload(Kind kind);

    // The pointer refers to storage inside this event, so it must not outlive the event or be kept
    // across an assignment to it. std::get_if by type needs `T` to occur exactly once in the
    // variant, so a second alternative of the same type would not compile.
    template <typename T> const T* payload() const { return std::get_if<T>(&m_payload); }

    Kind m_kind;
    // Holds std::monostate for kinds that carry no data, which makes each payload accessor return
    // null for them.
    Payload m_payload;
};

} // namespace kairu
