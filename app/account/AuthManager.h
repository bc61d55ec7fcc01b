#pragma once

#include <QString>
#include <QtGlobal>

namespace kairu {

// What other parts of the app ask of the account: whether someone is signed in, and signing in with the
// one-time password the user typed.
class AuthManager
{
public:
    virtual ~AuthManager() = default;
    // Only a live sign-in counts; an expired one does not.
    virtual bool isLoggedIn() const = 0;
    // Changes with every sign-in (not with a token refresh), so work started under one sign-in can tell
    // that it ended meanwhile even when the user has signed in again since.
    virtual quint64 signInGeneration() const = 0;
    virtual void requestLogin(const QString& password) = 0;
};

} // namespace kairu
