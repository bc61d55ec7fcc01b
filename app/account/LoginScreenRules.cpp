/*
 * Works out what the login screen shows from plain state values, without touching any widgets. The
 * view state first selects a LoginContent, which in turn yields a text key and the answer to
 * whether the form is reset. Separate functions derive the look of each section, the column's
 * geometry and a label's spelling. Apart from scheduling the end of onboarding, the functions keep
 * no state and start nothing.
 */
#include "app/account/LoginScreenRules.h"

#include "app/account/LoginViewModel.h"
#include "app/model/Localization.h"
#include "platform/time/Scheduler.h"

#include <algorithm>
#include <memory>

namespace kairu {

LoginContent loginContent(const LoginViewState& viewState, bool onboarding)
{
    using Case = LoginViewState::Case;
    // During onboarding every state but loggedOut counts as finished, an expired sign-in and a
    // pending sync choice included.
    if (onboarding)
        return viewState.kind == Case::loggedOut ? LoginContent::onboardingForm : LoginContent::onboardingEnd;
    switch (viewState.kind) {
    case Case::loggedOut:
        return LoginContent::form;
    case Case::loggedInExpired:
        return LoginContent::formAndHeader;
    case Case::loggedIn:
        return LoginContent::headerAndPage;
    // Leaves the switch instead of returning, so the function has a value on every path while the
    // switch still names each case.
    case Case::chooseSyncStrategy:
        break;
    }
    return LoginContent::chooseSyncStrategy;
}

QString loginContentKey(LoginContent content)
{
    switch (content) {
    case LoginContent::form:
        return QStringLiteral("form");
    case LoginContent::formAndHeader:
        return QStringLiteral("formAndHeader");
    case LoginContent::headerAndPage:
        return QStringLiteral("headerAndPage");
    case LoginContent::chooseSyncStrategy:
        return QStringLiteral("chooseSyncStrategy");
    case LoginContent::onboardingForm:
        return QStringLiteral("onboardingForm");
    case LoginContent::onboardingEnd:
        break;
    }
    return QStringLiteral("onboardingEnd");
}

bool loginContentResetsForm(LoginContent content)
{
    return content == LoginContent::form || content == LoginContent::formAndHeader ||
           content == LoginContent::onboardingForm;
}

NeedPasswordLook needPasswordLook(const NeedPasswordViewState& state, const QString& email,
                                  const QString& password)
{
    NeedPasswordLook look;
    // Loading dims and disables the form as a whole; the two button flags further down depend only
    // on their text fields. With an address typed and a request running, otpButtonEnabled is true
    // but enabled is false, so a view has to honour both.
    look.opacity = state.isLoading ? 0.8 : 1.0;
    look.enabled = !state.isLoading;
    look.showsExpiredText = state.isExpired;
    look.addressEditable = !state.isExpired;
    look.otpButtonEnabled = !email.isEmpty();
    look.otpButtonLoading = state.isLoading;
    look.showsPasswordGroup = state.otpRequested;
    look.loginButtonEnabled = !password.isEmpty();
    return look;
}

LoggedInOrExpiredLook loggedInOrExpiredLook(const LoggedInOrExpiredViewState& state)
{
    return {.showsEmail = !state.isExpired, .showsWarning = state.isExpired, .showsHint = !state.isExpired};
}

LoggedInPageLook loggedInPageLook(const QList<Newsletter>& newsletters, bool newsletterLoading,
                                  bool showDeleteAccountPrompt, bool deleteAccountButtonEnabled)
{
    return {.showsNewsletterCard = !newsletters.isEmpty(),
            .newsletterOpacity = newsletterLoading ? 0.6 : 1.0,
            .newsletterEnabled = !newsletterLoading,
            .showsDeletePrompt = showDeleteAccountPrompt,
            .deleteButtonEnabled = deleteAccountButtonEnabled};
}

QString newsletterLabel(const QString& variant)
{
    // Needed before at(0), which must not be called on an empty string.
    if (variant.isEmpty())
        return variant;
    // A character outside the basic plane is two code units; upper-case it whole.
    const qsizetype first = variant.at(0).isHighSurrogate() && variant.size() > 1 ? 2 : 1;
    // Only the first character changes: "weekly news" becomes "Weekly news".
    return variant.left(first).toUpper() + variant.mid(first);
}

QString deleteAccountPromptText()
{
    return localized(QStringLiteral("$type %@ to_permanently_delete_your_account"),
                     LoginViewModel::deletePhrase);
}

LoginColumnGeometry loginColumnGeometry(const QSizeF& box)
{
    // A box narrower than minWidth still gets a column of minWidth, so the frame's x turns
    // negative and it overhangs equally on both sides. In a box 1000 wide, a clamped width of 600
    // would start at x = 200.
    const qreal width = std::clamp(box.width(), LoginColumnGeometry::minWidth, LoginColumnGeometry::maxWidth);
    const qreal top = LoginColumnGeometry::topPadding;
    const QRectF frame((box.width() - width) / 2, top, width, std::max<qreal>(0, box.height() - top));
    const qreal pad = LoginColumnGeometry::horizontalPadding;
    // The second rectangle is the first one inset by the padding left and right, with top and
    // height unchanged.
    return {frame, frame.adjusted(pad, 0, -pad, 0)};
}

void scheduleEndOfOnboarding(Scheduler& scheduler, std::function<void()> onEndOnboarding)
{
    // The handle lives in the callback, so nothing the screen owns can cancel it; the scheduler drops both
    // once it has run.
    auto handle = std::make_shared<Cancellable>();
    *handle = scheduler.after(onboardingEndDelay, [handle, onEndOnboarding = std::move(onEndOnboarding)] {
        // An empty callback is allowed. A set one runs even if the screen has gone by then, so
        // whatever it captures must still be valid.
        if (onEndOnboarding)
            onEndOnboarding();
    });
}

} // namespace kairu
