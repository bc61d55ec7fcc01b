/*
 * Models the sign-in as a value: a command goes in, the state is replaced, and the effects to
 * carry out come back as data. The machine performs no effect itself; the outcome of a request
 * comes back as a further command. The usual path is idle, loading, otpRequested,
 * otpRequestedLoading, final_. The time of the last code and the remaining allowance travel inside
 * the state, and the current time arrives with the commands, so the rules never read a clock.
 */
#pragma once

#include "app/account/types/UserDTO.h"
#include "app/design/types/DisplayText.h"
#include "app/model/statemachine/StateMachine.h"

#include <QDateTime>
#include <QString>

namespace kairu {

// What the one-time-password sign-in asks of the account service.
struct LoggedOutEffect
{
    enum class Kind { OTPRequest, LoginRequest, ShowToast };

    static LoggedOutEffect OTPRequest(QString email) { return {Kind::OTPRequest, std::move(email), {}}; }
    static LoggedOutEffect LoginRequest(QString password)
    {
        return {Kind::LoginRequest, std::move(password), {}};
    }
    static LoggedOutEffect ShowToast(DisplayText message)
    {
        return {Kind::ShowToast, {}, std::move(message)};
    }

    Kind kind = Kind::OTPRequest;
    // The address of `OTPRequest`, the password of `LoginRequest`.
    QString text;
    DisplayText message;

    friend bool operator==(const LoggedOutEffect&, const LoggedOutEffect&) = default;
};

// One flat record for every kind: a factory fills only the fields its kind uses. The rest keep
// their defaults, and equality compares them as well.
struct LoggedOutCommand
{
    // The order matters: isInput counts everything up to RESET as input, so a new input belongs
    // before RESET and a new outcome after it.
    enum class Kind {
        OTP_REQUEST,
        PASSWORD_LOGIN_REQUEST,
        RESET,
        OTP_REQUEST_SUCCESS,
        OTP_REQUEST_FAILURE,
        PASSWORD_LOGIN_SUCCESS,
        PASSWORD_LOGIN_FAILURE,
    };

    // `at` is when the user asked: the re-request rule measures its wait from the last success to it.
    static LoggedOutCommand OTP_REQUEST(QString email, QDateTime at)
    {
        LoggedOutCommand c = of(Kind::OTP_REQUEST);
        c.text = std::move(email);
        c.date = std::move(at);
        return c;
    }
    static LoggedOutCommand PASSWORD_LOGIN_REQUEST(QString password)
    {
        LoggedOutCommand c = of(Kind::PASSWORD_LOGIN_REQUEST);
        c.text = std::move(password);
        return c;
    }
    static LoggedOutCommand of(Kind kind)
    {
        LoggedOutCommand c;
        c.kind = kind;
        return c;
    }
    static LoggedOutCommand RESET() { return of(Kind::RESET); }
    // `at` becomes the start of the wait that a later OTP_REQUEST is measured against.
    static LoggedOutCommand OTP_REQUEST_SUCCESS(QDateTime at)
    {
        LoggedOutCommand c = of(Kind::OTP_REQUEST_SUCCESS);
        c.date = std::move(at);
        return c;
    }
    static LoggedOutCommand OTP_REQUEST_FAILURE(DisplayText message)
    {
        LoggedOutCommand c = of(Kind::OTP_REQUEST_FAILURE);
        c.message = std::move(message);
        return c;
    }
    static LoggedOutCommand PASSWORD_LOGIN_SUCCESS(UserDTO reply)
    {
        LoggedOutCommand c = of(Kind::PASSWORD_LOGIN_SUCCESS);
        c.reply = std::move(reply);
        return c;
    }
    // Leads back to otpRequested, so another password can be submitted without asking for a new
    // code.
    static LoggedOutCommand PASSWORD_LOGIN_FAILURE(DisplayText message)
    {
        LoggedOutCommand c = of(Kind::PASSWORD_LOGIN_FAILURE);
        c.message = std::move(message);
        return c;
    }

    bool isInput() const { return kind <= Kind::RESET; }

    Kind kind = Kind::RESET;
    // The address of OTP_REQUEST, the password of PASSWORD_LOGIN_REQUEST.
    QString text;
    QDateTime date;
    DisplayText message;
    UserDTO reply;

    friend bool operator==(const LoggedOutCommand&, const LoggedOutCommand&) = default;
};

// The e-mail one-time-password sign-in: ask for a code, ask again within limits, submit it, end with the
// server's login reply.
class LoggedOutMachine : public StateMachine<LoggedOutMachine, LoggedOutCommand, LoggedOutEffect>
{
public:
    enum class Case { loading, otpRequested, otpRequestedLoading, final_, idle };
    using Command = LoggedOutCommand;
    using Effect = LoggedOutEffect;

    // How long after a code was sent another may be asked for once the allowance is used up.
    static constexpr qint64 reRequestWaitSecond = 30;
    // Counts repeats, not the first request: with 2, the first request and two more can pass
    // without waiting.
    static constexpr int initialAttemptLeft = 2;

    LoggedOutMachine() = default;
    static LoggedOutMachine initialState() { return idle(); }
    static LoggedOutMachine idle() { return {}; }
    // Carries the allowance but no date; OTP_REQUEST_SUCCESS supplies a new one.
    static LoggedOutMachine loading(int attemptLeft) { return {Case::loading, {}, attemptLeft, {}}; }
    static LoggedOutMachine otpRequested(QDateTime lastRequested, int attemptLeft)
    {
        return {Case::otpRequested, std::move(lastRequested), attemptLeft, {}};
    }
    // Keeps the date and the allowance so that a failed login can restore otpRequested with the
    // same limits.
    static LoggedOutMachine otpRequestedLoading(QDateTime lastRequested, int attemptLeft)
    {
        return {Case::otpRequestedLoading, std::move(lastRequested), attemptLeft, {}};
    }
    static LoggedOutMachine final_(UserDTO reply) { return {Case::final_, {}, 0, std::move(reply)}; }

    Case currentCase() const { return m_case; }
    // A null date outside otpRequested and otpRequestedLoading.
    const QDateTime& lastRequested() const { return m_lastRequested; }
    // Falls below 0 when a request passes after the wait with nothing left, so test for <= 0
    // rather than == 0.
    int attemptLeft() const { return m_attemptLeft; }
    // The login reply of `final_`.
    const UserDTO& reply() const { return m_reply; }
    QString debugName() const;

    // When effects are returned the new state is already in place; on invalidTransition the old
    // state is unchanged.
    tl::expected<QList<Effect>, StateMachineError> throwingTransition(const Command& command);
    // A code asked for again at `now` while one is out.
    QList<Effect> handleRequestOTPWhenOTPAlreadyRequested(const QDateTime& lastRequested, int attempt,
                                                          const QString& email, const QDateTime& now);

    friend bool operator==(const LoggedOutMachine&, const LoggedOutMachine&) = default;

private:
    // Private, so callers get a state through the factories, which settle the fields each case
    // carries.
    LoggedOutMachine(Case kind, QDateTime lastRequested, int attemptLeft, UserDTO reply)
        : m_case(kind), m_lastRequested(std::move(lastRequested)), m_attemptLeft(attemptLeft),
          m_reply(std::move(reply))
    {
    }

    Case m_case = Case::idle;
    QDateTime m_lastRequested;
    int m_attemptLeft = 0;
    UserDTO m_reply;
};

} // namespace kairu
