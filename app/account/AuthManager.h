#pragma once

#include <QString>

namespace kairu {

// What other parts of the app ask of the account: whether someone is signed in, and signing in with the
// one-time password the user typed.
class AuthManager
{
public:
    virtual ~AuthManager() = default;
    // Only a live sign-in counts; an expired one does not.
    virtual bool isLoggedIn() const = 0;
    virtual void requestLogin(const QString& password) = 0;
};

} // namespace kairu
