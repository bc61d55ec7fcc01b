#pragma once

#include "app/automation/types/URLSchemeRequest.h"

#include <QFuture>
#include <QObject>
#include <QUrl>
#include <memory>
#include <tl/expected.hpp>

namespace kairu {

class AlertSummonable;
class AuthManager;
class Instrumentable;
class NavigationManagable;
class SessionStateProvidable;
class SessionTimerServicable;
class SlackCallbackCompletable;
class ToastManagable;
class WindowManagable;

// How one URL ended: done, or refused with a reason for the caller's x-error.
using URLSchemeOutcome = tl::expected<void, QString>;

// Runs the URLs of the app's scheme that scripts, browsers, other apps and the Slack authorisation open: a
// timer command, a sign-in, the end of a Slack registration or a screen of the main window, then the
// caller's callback for how it went. A URL is outside input: it is checked whole before anything runs.
class URLSchemeHandlers final : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        SlackCallbackCompletable& slack;
        AuthManager& authManager;
        NavigationManagable& navigationManager;
        AlertSummonable& alertManager;
        ToastManagable& toasts;
        Instrumentable& instr;
        SessionTimerServicable& sessionTimerService;
        SessionStateProvidable& store;
    };

    URLSchemeHandlers(Services services, std::shared_ptr<WindowManagable> windowManager, URLSchemeRules rules,
                      QObject* parent = nullptr);

    const std::shared_ptr<WindowManagable>& windowManager() const { return m_windowManager; }
    // The null manager until the main window exists, then the window's.
    void setWindowManager(std::shared_ptr<WindowManagable> windowManager);

    // Runs the URL, then opens its "x-success" after success or its "x-error" (with "errorMessage") after a
    // refusal; finishes with the outcome.
    QFuture<URLSchemeOutcome> resolveAndHandleCallback(const QUrl& url);
    // Runs an already checked request; no callback.
    QFuture<URLSchemeOutcome> resolve(const URLSchemeRequest& request);

private:
    URLSchemeOutcome handleSessionStart(const URLSchemeParams& params);
    URLSchemeOutcome handleCommand(URLSchemeRequest::Intent intent);
    URLSchemeOutcome handleLogin(const URLSchemeParams& params);
    QFuture<URLSchemeOutcome> handleSlackAuth(const QString& queryString);
    URLSchemeOutcome refuseOnScreen(const QString& reason);

    Services m_services;
    std::shared_ptr<WindowManagable> m_windowManager;
    URLSchemeRules m_rules;
};

// The callback that `outcome` picks, with the refusal's reason added to an x-error; none when the caller
// gave none for it.
std::optional<QUrl> callbackFor(const URLSchemeCallbacks& callbacks, const URLSchemeOutcome& outcome);

} // namespace kairu
