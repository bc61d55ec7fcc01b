/*
 * Turns a URL into one call on the app's services, and the result into the callback the caller
 * asked for. Parsing yields either a typed request or an error that still carries the callbacks;
 * the request is then dispatched by its intent to a handler that returns an outcome, empty on
 * success or holding the reason for a refusal. The outcome travels as a future, which is ready at
 * once except while a Slack registration runs. Logging comes first, then the callback, and both
 * belong to resolveAndHandleCallback: a caller that goes straight to resolve gets neither.
 */
#include "app/automation/URLSchemeHandlers.h"

#include "app/account/AuthManager.h"
#include "app/automation/SlackCallbackCompletable.h"
#include "app/design/types/AlertSummonable.h"
#include "app/design/types/AlertType.h"
#include "app/design/types/ToastManagable.h"
#include "app/engine/SessionStateProvidable.h"
#include "app/engine/SessionTimerServicable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/types/NavigationManagable.h"
#include "app/model/LinkOpener.h"
#include "app/shell/types/WindowManagable.h"

#include <QLoggingCategory>

namespace kairu {

Q_LOGGING_CATEGORY(lcURLScheme, "kairu.urlscheme")

namespace {

using Intent = URLSchemeRequest::Intent;
using EventName = UsageInstrumentation::EventName;

const QString sourceKey = QStringLiteral("source");

QVariantMap fromURLScheme(QVariantMap properties = {})
{
    // Inserted after the caller's properties, so a source already among them is replaced.
    properties.insert(sourceKey, toString(UsageInstrumentation::Source::URLScheme));
    return properties;
}

// Lets a handler write `return refused(...)`: the unexpected value converts to an outcome in its
// error state, while a default-constructed outcome, the `return {}` of the handlers, means
// success.
URLSchemeOutcome refused(const QString& reason)
{
    return tl::unexpected(reason);
}

// Only the route and the reason: the query holds passwords and Slack codes.
void logOutcome(const QString& route, const URLSchemeOutcome& outcome)
{
    // error() may be read only on the refused branch; noquote keeps Qt from putting quotation
    // marks round the text.
    if (outcome)
        qCInfo(lcURLScheme).noquote() << QString(u"URL scheme " + route + u": done");
    else
        qCInfo(lcURLScheme).noquote() << QString(u"URL scheme " + route + u": refused, " + outcome.error());
}

} // namespace

// Services is a bundle of references, so the objects behind it must outlive this handler. The
// window manager is shared instead, and can be replaced later.
URLSchemeHandlers::URLSchemeHandlers(Services services, std::shared_ptr<WindowManagable> windowManager,
                                     URLSchemeRules rules, QObject* parent)
    : QObject(parent), m_services(services), m_windowManager(std::move(windowManager)),
      m_rules(std::move(rules))
{
}

void URLSchemeHandlers::setWindowManager(std::shared_ptr<WindowManagable> windowManager)
{
    // Takes effect with the next activateWindow request, as resolve reads the member each time. It
    // is called there without a check, so a do-nothing manager, not a null pointer, has to stand
    // in while there is no window.
    m_windowManager = std::move(windowManager);
}

QFuture<URLSchemeOutcome> URLSchemeHandlers::resolveAndHandleCallback(const QUrl& url)
{
    // Captures nothing, so it can be copied into `finish` and still be called after this function
    // has returned. Without a callback for the outcome it opens nothing.
    const auto openCallback = [](const URLSchemeCallbacks& callbacks, const URLSchemeOutcome& outcome) {
        if (const auto callback = callbackFor(callbacks, outcome))
            openURL(callback->toString(QUrl::FullyEncoded), callback->scheme());
    };
    auto request = URLSchemeRequest::parse(url, m_rules);
    if (!request) {
        // No handler has run at this point, so the refusal is put on screen here. The log gets a
        // placeholder because a URL that failed the check has no route to name.
        const URLSchemeOutcome outcome = refuseOnScreen(request.error().reason);
        logOutcome(QStringLiteral("(unchecked)"), outcome);
        openCallback(request.error().callbacks, outcome);
        return QtFuture::makeReadyFuture(outcome);
    }
    const QString route = routeName(request->intent);
    // Route and callbacks are held by value: on the Slack route this runs after the function has
    // returned and `request` is gone.
    const auto finish = [openCallback, route, callbacks = request->callbacks](URLSchemeOutcome outcome) {
        logOutcome(route, outcome);
        openCallback(callbacks, outcome);
        return outcome;
    };
    auto resolved = resolve(*request);
    // Most routes are done at once; only the Slack route waits for the server.
    if (resolved.isFinished())
        return QtFuture::makeReadyFuture(finish(resolved.result()));
    // With `this` as context the continuation runs on this object's thread; if the object is
    // destroyed first, the future is cancelled and no callback opens.
    return resolved.then(this, finish);
}

QFuture<URLSchemeOutcome> URLSchemeHandlers::resolve(const URLSchemeRequest& request)
{
    switch (request.intent) {
    case Intent::activateWindow:
        m_windowManager->activateWindow();
        return QtFuture::makeReadyFuture(URLSchemeOutcome());
    case Intent::navigate:
        // Dereferenced unchecked, so a navigate request must carry a destination, also when it is
        // handed to resolve directly.
        m_services.navigationManager.navigateToActiveMenu(*request.destination);
        return QtFuture::makeReadyFuture(URLSchemeOutcome());
    case Intent::login:
        return QtFuture::makeReadyFuture(handleLogin(request.params));
    case Intent::slackAuth:
        return handleSlackAuth(request.slackQuery);
    case Intent::start:
        return QtFuture::makeReadyFuture(handleSessionStart(request.params));
    // These five need no parameters, so only the intent is passed on, and handleCommand switches
    // on it again.
    case Intent::startPrevious:
    case Intent::pause:
    case Intent::abandon:
    case Intent::takeBreak:
    case Intent::finish:
        return QtFuture::makeReadyFuture(handleCommand(request.intent));
    }
    // A new intent needs its own case above: reaching this line is undefined behaviour.
    Q_UNREACHABLE();
}

URLSchemeOutcome URLSchemeHandlers::handleSessionStart(const URLSchemeParams& params)
{
    StartSessionParams start;
    start.variant = StartSessionParams::Variant::free;
    // A missing intent becomes an empty title; the category, duration and notes are passed on as
    // they came, for the timer service to judge.
    start.title = params.intent.value_or(QString());
    start.projectId = params.categoryId;
    start.projectName = params.categoryName;
    start.durationSecond = params.durationSecond;
    start.notes = params.notes;
    start.skipBreathe = false;
    const auto result = m_services.sessionTimerService.startSession(start);
    if (!result)
        return refused(result.error().errorDescription());
    // Reached only after the timer accepted the start, so a refused URL leaves no usage event.
    m_services.instr.track(EventName::StartSession, fromURLScheme());
    return {};
}

URLSchemeOutcome URLSchemeHandlers::handleCommand(Intent intent)
{
    auto& timer = m_services.sessionTimerService;
    SessionCommandResult result;
    // Also the event for startPrevious, whose case below sets none.
    EventName event = EventName::StartSession;
    switch (intent) {
    case Intent::startPrevious:
        result = timer.startPreviousSession();
        break;
    case Intent::pause:
        result = timer.togglePause();
        event = EventName::PauseSession;
        break;
    case Intent::abandon:
        result = timer.abandonSession();
        event = EventName::AbandonSession;
        break;
    case Intent::takeBreak:
        result = timer.startBreak();
        event = EventName::TakeABreak;
        break;
    case Intent::finish:
        result = timer.stopWorking();
        event = EventName::StopWorking;
        break;
    default:
        // resolve sends only the five intents above; any other value must not get here.
        Q_UNREACHABLE();
    }
    if (!result)
        return refused(result.error().errorDescription());
    QVariantMap properties;
    // The state is read after the toggle: a session that is now paused records false, one that now
    // runs again records true.
    if (intent == Intent::pause)
        properties.insert(QStringLiteral("enabled"),
                          m_services.store.state() != SessionState::session_paused);
    m_services.instr.track(event, fromURLScheme(properties));
    return {};
}

URLSchemeOutcome URLSchemeHandlers::handleLogin(const URLSchemeParams& params)
{
    // Comes before the password check, so a URL does not start another sign-in while an account is
    // signed in.
    if (m_services.authManager.isLoggedIn()) {
        m_services.alertManager.displayAlert(AlertType::genericError(QStringLiteral("$youre_logged_in")));
        return refused(QStringLiteral("Someone is signed in already"));
    }
    if (!params.password) {
        const QString message = QStringLiteral("Please provide password in URL scheme");
        m_services.alertManager.displayAlert(AlertType::genericError(DisplayText::verbatim(message)));
        return refused(message);
    }
    // The sign-in's own outcome shows on the account screens; handing the password over is this route's part.
    m_services.authManager.requestLogin(*params.password);
    return {};
}

QFuture<URLSchemeOutcome> URLSchemeHandlers::handleSlackAuth(const QString& queryString)
{
    // Only the return of a registration the user started here may register a team with the account.
    if (!m_services.slack.takeOpenRegistration())
        return QtFuture::makeReadyFuture(
            refuseOnScreen(QStringLiteral("No Slack connection is waiting for this link")));
    // The answer is handled on this object's thread, and not at all once the object is gone, which
    // keeps the captured `this` valid.
    return m_services.slack.registerSlackToken(queryString)
        .then(this, [this](const tl::expected<void, QString>& registered) -> URLSchemeOutcome {
            if (!registered) {
                // The registration's own error text is not passed on: the user and the caller each
                // get a fixed wording.
                m_services.alertManager.displayAlert(AlertType::genericMessage(
                    DisplayText::verbatim(QStringLiteral("Slack integration failed. Please try again."))));
                return refused(QStringLiteral("Slack integration failed"));
            }
            m_services.navigationManager.navigateToActiveMenu(
                MainMenuSelector::Settings(PreferenceMenu::SlackBlocker));
            m_services.slack.teamsChanged();
            m_services.alertManager.displayAlert(AlertType::genericMessage(
                DisplayText::verbatim(QStringLiteral("Slack integration has succeed."))));
            m_services.instr.track(EventName::SetSlackBlocker,
                                   QVariantMap{{QStringLiteral("enabled"), true}});
            return {};
        });
}

// Gives the user and the caller the same reason, for the refusals that no alert reports: a URL
// that fails the check and a Slack return that nothing waits for.
URLSchemeOutcome URLSchemeHandlers::refuseOnScreen(const QString& reason)
{
    m_services.toasts.add(ToastMessage{std::nullopt, DisplayText::verbatim(reason), {}});
    return refused(reason);
}

std::optional<QUrl> callbackFor(const URLSchemeCallbacks& callbacks, const URLSchemeOutcome& outcome)
{
    // The success callback goes out unchanged, and is empty when the caller gave none.
    if (outcome)
        return callbacks.success;
    if (!callbacks.error)
        return std::nullopt;
    QUrl url = *callbacks.error;
    // Encoding turns characters such as & and = in the reason into percent codes, so it stays one
    // query value. The result is plain ASCII, so fromLatin1 loses nothing.
    const QString reason = QString::fromLatin1(QUrl::toPercentEncoding(outcome.error()));
    const QString query = url.query(QUrl::FullyEncoded);
    // The caller's own query is kept in front: "id=7" with the reason "Slack integration failed"
    // gives "id=7&errorMessage=Slack%20integration%20failed", and an empty query gets no leading
    // &. Both parts are encoded already, so StrictMode takes them as they are instead of repairing
    // them.
    url.setQuery((query.isEmpty() ? QString() : query + u'&') + u"errorMessage=" + reason, QUrl::StrictMode);
    return url;
}

} // namespace kairu
