/*
 * Declares the timer's command surface twice, once answering at once and once through futures, so
 * callers need not include the state machine. A refusal travels back as a value in the result, so
 * a caller has to test the result before it treats the command as done. The short overloads
 * without arguments forward to the virtual ones, which leaves an implementation one function per
 * command to write. The preview double at the end implements the synchronous form and refuses
 * nothing.
 */
#pragma once

#include "app/engine/SessionEventParams.h"
#include "app/engine/SessionTransitionError.h"

#include <QFuture>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

// A timer command either happened (or, for a start, was accepted) or was refused.
using SessionCommandResult = tl::expected<void, SessionTransitionError>;

// The eleven commands through which screens, shortcuts and automation drive the timer.
class SessionTimerServicable
{
public:
    // Virtual so that deleting an implementation through this interface runs its own destructor.
    virtual ~SessionTimerServicable() = default;

    virtual SessionCommandResult startSession(const StartSessionParams& params) = 0;
    virtual SessionCommandResult startPreviousSession() = 0;
    virtual SessionCommandResult stopWorking(const StopWorkingParams& payload) = 0;
    virtual SessionCommandResult abandonSession() = 0;
    virtual SessionCommandResult incrementBy5() = 0;
    virtual SessionCommandResult decrementBy5() = 0;
    virtual SessionCommandResult repeatSession() = 0;
    virtual SessionCommandResult updateActiveSession(const UpdateActiveSessionParams& payload) = 0;
    virtual SessionCommandResult skipBreathe() = 0;
    virtual SessionCommandResult startBreak(const TakeRestParams& payload) = 0;
    virtual SessionCommandResult togglePause() = 0;

    // Conveniences; implementations that override the commands above bring these in with a using-declaration.
    SessionCommandResult stopWorking() { return stopWorking(StopWorkingParams{false}); }
    // The machine chooses the break length.
    SessionCommandResult startBreak()
    {
        // Both optional values are left out and the flag is false; the call then reaches the
        // overriding startBreak by virtual dispatch.
        return startBreak(TakeRestParams{std::nullopt, std::nullopt, false});
    }
};

// The same commands, answered later.
class AsyncSessionTimerServicable
{
public:
    virtual ~AsyncSessionTimerServicable() = default;

    // The future carries the same result type, so a finished future can still hold a refusal:
    // completion alone does not mean success.
    virtual QFuture<SessionCommandResult> startSession(const StartSessionParams& params) = 0;
    virtual QFuture<SessionCommandResult> startPreviousSession() = 0;
    virtual QFuture<SessionCommandResult> stopWorking(const StopWorkingParams& payload) = 0;
    virtual QFuture<SessionCommandResult> abandonSession() = 0;
    virtual QFuture<SessionCommandResult> incrementBy5() = 0;
    virtual QFuture<SessionCommandResult> decrementBy5() = 0;
    virtual QFuture<SessionCommandResult> repeatSession() = 0;
    virtual QFuture<SessionCommandResult> updateActiveSession(const UpdateActiveSessionParams& payload) = 0;
    virtual QFuture<SessionCommandResult> skipBreathe() = 0;
    virtual QFuture<SessionCommandResult> startBreak(const TakeRestParams& payload) = 0;
    virtual QFuture<SessionCommandResult> togglePause() = 0;
};

// Preview double: remembers the last start and accepts every command.
class MockSessionTimerService final : public SessionTimerServicable
{
public:
    using SessionTimerServicable::startBreak;
    using SessionTimerServicable::stopWorking;

    // Keeps a copy of the latest parameters, overwriting earlier ones, and reports success; the
    // empty braces build an expected that holds no error.
    SessionCommandResult startSession(const StartSessionParams& params) override
    {
        lastStartSessionParams = params;
        return {};
    }
    SessionCommandResult startPreviousSession() override { return {}; }
    SessionCommandResult stopWorking(const StopWorkingParams&) override { return {}; }
    SessionCommandResult abandonSession() override { return {}; }
    SessionCommandResult incrementBy5() override { return {}; }
    SessionCommandResult decrementBy5() override { return {}; }
    SessionCommandResult repeatSession() override { return {}; }
    SessionCommandResult updateActiveSession(const UpdateActiveSessionParams&) override { return {}; }
    SessionCommandResult skipBreathe() override { return {}; }
    SessionCommandResult startBreak(const TakeRestParams&) override { return {}; }
    SessionCommandResult togglePause() override { return {}; }

    // Empty until the first startSession; startPreviousSession and repeatSession do not fill it.
    std::optional<StartSessionParams> lastStartSessionParams;
};

} // namespace kairu
