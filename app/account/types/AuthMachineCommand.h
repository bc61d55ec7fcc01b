#pragma once

#include "app/account/types/LoggedInTransitionMachine.h"
#include "app/account/types/LoggedOutMachine.h"
#include "app/account/types/User.h"

#include <QString>

namespace kairu {

// A command for the account machine: a user's or the app's input, the outcome of an effect, or a command
// for one of the two embedded machines.
struct AuthMachineCommand
{
    enum class Kind { input, feedback, loggedOutMachineCommand, loggedInTransition };
    enum class Input { ACCESS_TOKEN_REQUEST, INVALIDATE_USER_REQUEST, LOGOUT, DELETE_ACCOUNT_REQUEST };
    enum class Feedback {
        INVALIDATE_USER_SUCCESS,
        ACCESS_TOKEN_SUCCESS,
        ACCESS_TOKEN_FAILURE,
        DELETE_ACCOUNT_SUCCESS
    };

    Kind kind = Kind::input;
    Input inputValue = Input::LOGOUT;
    Feedback feedbackValue = Feedback::ACCESS_TOKEN_FAILURE;
    // The refresh token of ACCESS_TOKEN_REQUEST, the new access token of ACCESS_TOKEN_SUCCESS.
    QString token;
    // The user of INVALIDATE_USER_SUCCESS.
    User user;
    LoggedOutCommand loggedOut;
    LoggedInTransitionCommand transition;

    static AuthMachineCommand input(Input value)
    {
        AuthMachineCommand c;
        c.inputValue = value;
        return c;
    }
    static AuthMachineCommand ACCESS_TOKEN_REQUEST(QString refreshToken)
    {
        AuthMachineCommand c = input(Input::ACCESS_TOKEN_REQUEST);
        c.token = std::move(refreshToken);
        return c;
    }
    static AuthMachineCommand feedback(Feedback value)
    {
        AuthMachineCommand c;
        c.kind = Kind::feedback;
        c.feedbackValue = value;
        return c;
    }
    static AuthMachineCommand INVALIDATE_USER_SUCCESS(User user)
    {
        AuthMachineCommand c = feedback(Feedback::INVALIDATE_USER_SUCCESS);
        c.user = std::move(user);
        return c;
    }
    static AuthMachineCommand ACCESS_TOKEN_SUCCESS(QString accessToken)
    {
        AuthMachineCommand c = feedback(Feedback::ACCESS_TOKEN_SUCCESS);
        c.token = std::move(accessToken);
        return c;
    }
    static AuthMachineCommand loggedOutMachineCommand(LoggedOutCommand command)
    {
        AuthMachineCommand c;
        c.kind = Kind::loggedOutMachineCommand;
        c.loggedOut = std::move(command);
        return c;
    }
    static AuthMachineCommand loggedInTransition(LoggedInTransitionCommand command)
    {
        AuthMachineCommand c;
        c.kind = Kind::loggedInTransition;
        c.transition = command;
        return c;
    }

    friend bool operator==(const AuthMachineCommand&, const AuthMachineCommand&) = default;
};

// The account machine as screens drive it: a command applied on the GUI thread, its effects following later.
class AuthMachineSendable
{
public:
    virtual ~AuthMachineSendable() = default;
    virtual void send(const AuthMachineCommand& command) = 0;
};

// Takes every command and does nothing.
class NullAuthMachine final : public AuthMachineSendable
{
public:
    void send(const AuthMachineCommand&) override {}
};

} // namespace kairu
