#pragma once

#include "app/account/types/User.h"

#include <optional>

namespace kairu {

// What the account screens read of the account state.
struct NeedPasswordViewState
{
    bool isLoading = false;
    bool otpRequested = false;
    bool isExpired = false;

    friend bool operator==(const NeedPasswordViewState&, const NeedPasswordViewState&) = default;
};

struct LoggedInOrExpiredViewState
{
    User user;
    bool isExpired = false;

    friend bool operator==(const LoggedInOrExpiredViewState&, const LoggedInOrExpiredViewState&) = default;
};

struct LoggedInViewState
{
    User user;

    friend bool operator==(const LoggedInViewState&, const LoggedInViewState&) = default;
};

// The account screens' view of the account: which screen, and what it shows.
struct LoginViewState
{
    enum class Case { loggedOut, loggedInExpired, loggedIn, chooseSyncStrategy };

    Case kind = Case::loggedOut;
    // loggedOut, loggedInExpired.
    std::optional<NeedPasswordViewState> needPassword;
    // loggedInExpired, loggedIn.
    std::optional<LoggedInOrExpiredViewState> loggedInOrExpired;
    // loggedIn.
    std::optional<LoggedInViewState> loggedIn;

    // Compared in tests only; the screens never compare view states.
    friend bool operator==(const LoginViewState&, const LoginViewState&) = default;
};

} // namespace kairu
