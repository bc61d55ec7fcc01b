#pragma once

#include "app/automation/types/URLSchemeParams.h"
#include "app/main/types/MainMenuSelector.h"

#include <QStringList>
#include <QUrl>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

// What a URL of the app's scheme may do, fixed by the build settings.
struct URLSchemeRules
{
    // The app's own scheme; no other reaches a route, and no callback may use it.
    QString scheme;
    // Schemes a callback may use besides https and http (the build setting URL_CALLBACK_SCHEMES).
    QStringList callbackSchemes;

    // The rules of the running build.
    static URLSchemeRules fromBuildSettings();
};

// The two links a caller asks to have opened afterwards, each already checked against the rules.
struct URLSchemeCallbacks
{
    std::optional<QUrl> success;
    std::optional<QUrl> error;
};

// A URL that is not run, with why (written for the user, never holding a parameter's value) and the
// callbacks that passed their check, so the caller still hears of it.
struct URLSchemeRefusal
{
    QString reason;
    URLSchemeCallbacks callbacks;
};

// One URL of the app's scheme, read and checked whole before anything runs.
struct URLSchemeRequest
{
    enum class Intent {
        start,
        startPrevious,
        pause,
        abandon,
        takeBreak,
        finish,
        login,
        slackAuth,
        activateWindow,
        navigate,
    };

    Intent intent = Intent::activateWindow;
    // Where `navigate` goes.
    std::optional<MainMenuSelector> destination;
    URLSchemeParams params;
    // For `slackAuth`: the query as it came (still encoded), without the callbacks.
    QString slackQuery;
    URLSchemeCallbacks callbacks;

    static tl::expected<URLSchemeRequest, URLSchemeRefusal> parse(const QUrl& url,
                                                                  const URLSchemeRules& rules);
};

// The route's name as callers write it ("/start-previous"), for log lines.
QString routeName(URLSchemeRequest::Intent intent);

} // namespace kairu
