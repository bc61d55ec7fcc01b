#pragma once

namespace kairu {

// A command for the account machine. Only the user's inputs that screens send so far; the account issue adds
// the machine's other inputs and its feedback.
struct AuthMachineCommand
{
    enum class Input { LOGOUT };

    Input inputValue = Input::LOGOUT;

    static AuthMachineCommand input(Input value) { return {value}; }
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
