/*
 * Applies sign-in commands to the state and returns the effects to carry out. Requests move the
 * machine into one of two loading cases, and only the matching success or failure command leads
 * out of them, apart from RESET, which is accepted everywhere. Each refusal returns before the
 * state is assigned, so a refused command changes nothing.
 */
#include "app/account/types/LoggedOutMachine.h"

namespace kairu {

QString LoggedOutMachine::debugName() const
{
    switch (m_case) {
    case Case::loading:
        return QStringLiteral("loading");
    case Case::otpRequested:
        return QStringLiteral("otpRequested");
    case Case::otpRequestedLoading:
        return QStringLiteral("otpRequestedLoading");
    case Case::final_:
        return QStringLiteral("final");
    case Case::idle:
        return QStringLiteral("idle");
    }
    return {};
}

QList<LoggedOutEffect>
LoggedOutMachine::handleRequestOTPWhenOTPAlreadyRequested(const QDateTime& lastRequested, int attempt,
                                                          const QString& email, const QDateTime& now)
{
    // Whole seconds still to wait, truncated toward zero.
    const qint64 waitMs =
        lastRequested.addSecs(reRequestWaitSecond).toMSecsSinceEpoch() - now.toMSecsSinceEpoch();
    // With the last code at 12:00:00.0 and a request at 12:00:10.4, 19600 ms remain and the result
    // is 19. With 500 ms remaining it is 0, which counts as no wait.
    const qint64 waitSecond = waitMs / 1000;
    // Starting from an allowance of 2, two repeats pass at once and leave 1 and then 0. The third
    // has to wait; once it passes the allowance is -1, so later repeats have to wait too.
    if (waitSecond >= 1 && attempt <= 0)
        return {Effect::ShowToast(LocalizedKey{QStringLiteral("$password_asked_too_frequently %lld"),
                                               {QString::number(waitSecond)}})};
    *this = loading(attempt - 1);
    // When called from throwingTransition, lastRequested refers to the member that the assignment
    // above has just cleared, so the wait must be computed before it. The address belongs to the
    // command and is still intact.
    return {Effect::OTPRequest(email)};
}

tl::expected<QList<LoggedOutEffect>, StateMachineError>
LoggedOutMachine::throwingTransition(const Command& command)
{
    const auto refused = tl::unexpected(StateMachineError::invalidTransition);
    switch (command.kind) {
    case Command::Kind::RESET:
        *this = idle();
        return QList<Effect>{};
    case Command::Kind::OTP_REQUEST:
        if (m_case == Case::idle) {
            *this = loading(initialAttemptLeft);
            return QList<Effect>{Effect::OTPRequest(command.text)};
        }
        if (m_case == Case::otpRequested)
            return handleRequestOTPWhenOTPAlreadyRequested(m_lastRequested, m_attemptLeft, command.text,
                                                           command.date);
        return refused;
    case Command::Kind::PASSWORD_LOGIN_REQUEST:
        if (m_case != Case::otpRequested)
            return refused;
        *this = otpRequestedLoading(m_lastRequested, m_attemptLeft);
        return QList<Effect>{Effect::LoginRequest(command.text)};
    case Command::Kind::OTP_REQUEST_SUCCESS:
        if (m_case != Case::loading)
            return refused;
        *this = otpRequested(command.date, m_attemptLeft);
        return QList<Effect>{Effect::ShowToast(QStringLiteral("$check_your_email"))};
    // The loading case holds no date to return to, so the machine goes back to idle and the next
    // request starts with the full allowance.
    case Command::Kind::OTP_REQUEST_FAILURE:
        if (m_case != Case::loading)
            return refused;
        *this = idle();
        return QList<Effect>{Effect::ShowToast(command.message)};
    case Command::Kind::PASSWORD_LOGIN_SUCCESS:
        if (m_case != Case::otpRequestedLoading)
            return refused;
        *this = final_(command.reply);
        return QList<Effect>{};
    case Command::Kind::PASSWORD_LOGIN_FAILURE:
        if (m_case != Case::otpRequestedLoading)
            return refused;
        *this = otpRequested(m_lastRequested, m_attemptLeft);
        return QList<Effect>{Effect::ShowToast(command.message)};
    }
    return refused;
}

} // namespace kairu
