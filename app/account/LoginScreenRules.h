#pragma once

#include "app/account/Newsletter.h"
#include "app/account/types/LoginViewState.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <chrono>
#include <functional>

namespace kairu {

class Scheduler;

// What the account screens show for each view state, and which of their controls are enabled, dimmed or
// filled in: the rules of the sign-in form, the account header, the account page and the screen that holds
// them, apart from any widget.

// The content of the account screen: the screen's embedding and the account's view state decide it.
enum class LoginContent {
    form,               // signed out: the sign-in form
    formAndHeader,      // expired: the form, its address locked, above the account header
    headerAndPage,      // signed in: the account header above the account page
    chooseSyncStrategy, // signing in: the one button
    onboardingForm,     // signed out during the onboarding: the form and "Back"
    onboardingEnd,      // any other state during the onboarding: the icon and the dots, then the end
};
LoginContent loginContent(const LoginViewState& viewState, bool onboarding);
// A stable name per content: a new name builds a new content and runs the old one's removal.
QString loginContentKey(LoginContent content);
// The sign-in form leaving the screen starts the form over.
bool loginContentResetsForm(LoginContent content);

// The sign-in form.
struct NeedPasswordLook
{
    double opacity = 1;  // 0.8 while a request runs
    bool enabled = true; // nothing reacts while a request runs
    bool showsExpiredText = false;
    bool addressEditable = true; // an expired sign-in keeps its address
    bool otpButtonEnabled = false;
    bool otpButtonLoading = false;
    bool showsPasswordGroup = false;
    bool loginButtonEnabled = false;

    friend bool operator==(const NeedPasswordLook&, const NeedPasswordLook&) = default;
};
NeedPasswordLook needPasswordLook(const NeedPasswordViewState& state, const QString& email,
                                  const QString& password);

// The account header above the page or below the expired form.
struct LoggedInOrExpiredLook
{
    bool showsEmail = false;
    bool showsWarning = false; // logging out drops what is not yet synced
    bool showsHint = false;    // the app may not answer for a moment after signing in

    friend bool operator==(const LoggedInOrExpiredLook&, const LoggedInOrExpiredLook&) = default;
};
LoggedInOrExpiredLook loggedInOrExpiredLook(const LoggedInOrExpiredViewState& state);

// The account page below the header.
struct LoggedInPageLook
{
    bool showsNewsletterCard = false;
    double newsletterOpacity = 1; // 0.6 while the list loads or a switch is under way
    bool newsletterEnabled = true;
    bool showsDeletePrompt = false;
    bool deleteButtonEnabled = true;

    friend bool operator==(const LoggedInPageLook&, const LoggedInPageLook&) = default;
};
LoggedInPageLook loggedInPageLook(const QList<Newsletter>& newsletters, bool newsletterLoading,
                                  bool showDeleteAccountPrompt, bool deleteAccountButtonEnabled);

// A newsletter's switch label: its variant as the server sends it, the first character upper-cased.
QString newsletterLabel(const QString& variant);
// The prompt above the delete field, with the phrase to type inserted as it must be typed.
QString deleteAccountPromptText();

// The content column of the account screen: 12 points in from each side of what it is given, but never
// narrower than 300 nor wider than 420 points with those margins, centred, and 40 points below the top,
// which leaves room for the sync indicator.
struct LoginColumnGeometry
{
    static constexpr qreal minWidth = 300;
    static constexpr qreal maxWidth = 420;
    static constexpr qreal horizontalPadding = 12;
    static constexpr qreal topPadding = 40;

    QRectF frame;   // the column with its margins
    QRectF content; // inside the margins
};
LoginColumnGeometry loginColumnGeometry(const QSizeF& box);

// Signing in during the onboarding ends it this long after the pause screen appears.
inline constexpr std::chrono::milliseconds onboardingEndDelay{3000};
// Runs `onEndOnboarding` once, after the delay, whether or not the screen that asked is still there: the
// callback holds only what it captured itself.
void scheduleEndOfOnboarding(Scheduler& scheduler, std::function<void()> onEndOnboarding);

} // namespace kairu
