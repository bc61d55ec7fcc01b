/*
 * Serves the JSON API over HTTP on the loopback address. listen() opens the guarded server;
 * handleRequest() then looks up each request's path and method in routes(), authenticates the
 * caller where the route asks for it and runs the handler. A handler checks its input, calls the
 * stores and services in m_services and returns either the bytes to send or an ApiError. It does
 * not write to the socket: handleRequest() turns the result into a reply or a redirect. Two
 * signals, accountDeleted and eventsStored, are emitted after the matching store call has
 * succeeded.
 */
#include "server/HttpApi.h"

#include "platform/codable/IsoDate.h"
#include "server/DeviceTokenStore.h"
#include "server/GuardedTcpServer.h"
#include "server/LegacyUpload.h"
#include "server/LoginThrottle.h"
#include "server/NewsletterStore.h"
#include "server/RequestHeadGuard.h"
#include "server/ServerLog.h"
#include "server/SlackStore.h"
#include "server/StrictJson.h"
#include "server/SyncRequest.h"
#include "server/SyncService.h"

#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QUrlQuery>

namespace kairu::server {
namespace {

using Method = QHttpServerRequest::Method;

// The two overloads differ by argument type alone, so callers spell out QJsonObject{} where the
// reply is an empty object.
QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray json(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// The scheme is matched without regard to case, but the token is cut from the original bytes, so
// its own case survives: "bEARER  aBc" gives "aBc". The 7 is the length of "bearer " with its
// space. A missing header or another scheme gives an empty string, which authenticate() then has
// to refuse.
QString bearerToken(const QHttpServerRequest& request)
{
    const QByteArray authorization = request.value("authorization").trimmed();
    if (!authorization.toLower().startsWith("bearer "))
        return {};
    return QString::fromUtf8(authorization.mid(7).trimmed());
}

// A body of exactly these members; `what` names it in messages.
tl::expected<QJsonObject, ApiError> bodyObject(const QHttpServerRequest& request,
                                               std::initializer_list<MemberRule> rules)
{
    auto object = parseJsonObject(request.body(), QStringLiteral("The body"));
    if (!object)
        return tl::unexpected(object.error());
    // Handlers read members with toString() or toBool() and no further test. Those would quietly
    // turn a missing or mistyped member into an empty string or false, so this check has to come
    // first.
    if (auto checked = checkMembers(*object, rules, {}); !checked)
        return tl::unexpected(checked.error());
    return object;
}

// For handlers whose input lies wholly in the path, the query and the caller: content sent to them
// gets a 400 instead of being ignored.
tl::expected<void, ApiError> requireEmptyBody(const QHttpServerRequest& request)
{
    if (!request.body().isEmpty())
        return tl::unexpected(ApiError::badRequest(QStringLiteral("This request takes no body")));
    return {};
}

// `what` opens the message, so nonEmpty("", "code") fails with "code must not be empty". Passing
// the value through lets callers chain the next step with and_then().
tl::expected<QString, ApiError> nonEmpty(const QString& value, const char* what)
{
    if (value.isEmpty())
        return tl::unexpected(
            ApiError::badRequest(QStringLiteral("%1 must not be empty").arg(QLatin1StringView(what))));
    return value;
}

// Shared by login() and userDetail(), so both describe an account alike. The json in
// json::encodeDate is a namespace, not one of the functions above: a name before :: is looked up
// among namespaces and types.
QJsonObject userJson(const Account& account)
{
    return QJsonObject{{QStringLiteral("id"), account.id},
                       {QStringLiteral("email"), account.email},
                       {QStringLiteral("created_at"), json::encodeDate(account.createdAt)}};
}

// Serves the log line in handleRequest(); methods without a route need no name of their own there.
const char* methodName(Method method)
{
    switch (method) {
    case Method::Get:
        return "GET";
    case Method::Post:
        return "POST";
    case Method::Put:
        return "PUT";
    case Method::Delete:
        return "DELETE";
    default:
        return "OTHER";
    }
}

} // namespace

HttpApi::HttpApi(ApiServices services, qint64 maxBodyBytes, QObject* parent)
    : QAbstractHttpServer(parent), m_services(services), m_maxBodyBytes(maxBodyBytes)
{
}

tl::expected<quint16, QString> HttpApi::listen(quint16 port)
{
    auto* server = new GuardedTcpServer(m_maxBodyBytes, this);
    // Binding to the loopback address keeps other machines from connecting. Port 0 lets the system
    // choose a free port, which is why the port actually bound is returned.
    if (!server->listen(QHostAddress::LocalHost, port)) {
        // Copied before the delete, since the error text belongs to the server object.
        const QString error = server->errorString();
        delete server;
        return tl::unexpected(
            QStringLiteral("cannot listen on 127.0.0.1:%1 for HTTP: %2").arg(port).arg(error));
    }
    // Set only after listening has succeeded, so port() answers 0 until then and after a failed
    // attempt. bind() expects a server that is already listening.
    m_tcpServer = server;
    bind(server);
    return server->serverPort();
}

quint16 HttpApi::port() const
{
    return m_tcpServer ? m_tcpServer->serverPort() : 0;
}

// Each row reads: method, path, whether the path is a prefix with a tail behind it, whether a
// signed-in caller is required, the handler, and whether its result is a redirect target. Prefixes
// end in a slash, which keeps "/v1/slack" apart from "/v1/slack/T1". An exact path and a prefix
// may both fit, as "/v1/slack/register-token" does; the method then decides, so a GET prefix route
// placed above such a row would take its requests.
std::span<const HttpApi::Route> HttpApi::routes()
{
    // Static because the returned span only points at the table, and handleRequest() keeps a
    // pointer to a row of it.
    static const Route table[] = {
        {Method::Post, "/auth/request-password", false, false, &HttpApi::requestPassword, false},
        {Method::Post, "/auth/login", false, false, &HttpApi::login, false},
        {Method::Post, "/token/refresh", false, false, &HttpApi::refreshToken, false},
        {Method::Get, "/user/detail", false, true, &HttpApi::userDetail, false},
        {Method::Get, "/v1/user/delete", false, true, &HttpApi::deleteAccount, false},
        {Method::Post, "/v1/push-notification-token", false, true, &HttpApi::registerPushToken, false},
        {Method::Get, "/v1/push-notification-token", false, true, &HttpApi::listPushTokens, false},
        {Method::Put, "/v1/push-notification-token/", true, true, &HttpApi::updatePushToken, false},
        {Method::Post, "/v1/apple/live-activities-token/update", false, true,
         &HttpApi::registerUpdateActivityToken, false},
        {Method::Delete, "/v1/apple/live-activities-token/update/", true, true,
         &HttpApi::deleteUpdateActivityToken, false},
        {Method::Post, "/v1/apple/live-activities-token/start", false, true,
         &HttpApi::registerStartActivityToken, false},
        {Method::Delete, "/v1/apple/live-activities-token/start/", true, true,
         &HttpApi::deleteStartActivityToken, false},
        {Method::Post, "/v1/sync", false, true, &HttpApi::sync, false},
        {Method::Post, "/v0/sync", false, true, &HttpApi::legacySync, false},
        {Method::Get, "/newsletters", false, true, &HttpApi::newsletters, false},
        {Method::Post, "/newsletter/subscribe/", true, true, &HttpApi::subscribe, false},
        {Method::Post, "/newsletter/unsubscribe/", true, true, &HttpApi::unsubscribe, false},
        {Method::Get, "/v1/slack", false, true, &HttpApi::slackTeams, false},
        // Opened in the user's browser, which carries no token.
        {Method::Get, "/v1/slack/register-team", false, false, &HttpApi::slackRegistrationPage, true},
        {Method::Get, "/v1/slack/register-token", false, true, &HttpApi::registerSlackToken, false},
        {Method::Post, "/v1/slack/", true, true, &HttpApi::updateSlackTeam, false},
        {Method::Delete, "/v1/slack/", true, true, &HttpApi::deleteSlackTeam, false},
    };
    return table;
}

bool HttpApi::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Done ahead of every return, so the guard also hears of requests that are declined or refused
    // below. A socket may have no guard, hence the test.
    if (auto* guard = RequestHeadGuard::of(socket))
        guard->expectNextRequest();
    // Websockets have a port of their own, where the token is checked before the upgrade.
    if (!request.value("upgrade").isEmpty())
        return false;

    // The query is not part of this path. Full decoding hands the stores the plain text of a tail:
    // "/v1/slack/a%20b" yields "a b".
    const QString path = request.url().path(QUrl::FullyDecoded);
    const Route* matched = nullptr;
    bool pathKnown = false;
    QString tail;
    // The first row that fits in both path and method wins. A row that fits in path alone is
    // remembered and the search goes on, since another row may serve the same path with a
    // different method.
    for (const Route& route : routes()) {
        const QLatin1StringView routePath(route.path);
        const bool matches = route.takesTail ? path.startsWith(routePath) : path == routePath;
        if (!matches)
            continue;
        pathKnown = true;
        if (route.method == request.method()) {
            matched = &route;
            // The rest after the prefix: "/v1/slack/T1" leaves "T1". It is empty when the path
            // ends at the prefix, so a handler may receive an empty tail.
            tail = route.takesTail ? path.mid(routePath.size()) : QString();
            break;
        }
    }

    // Starts as the refusal and is overwritten once a route runs. GET "/v1/sync" keeps the 405,
    // since the path is known for POST; "/nope" keeps the 404.
    Result result = tl::unexpected(pathKnown ? ApiError::methodNotAllowed() : ApiError::notFound());
    if (matched) {
        Call call{request, tail, {}};
        if (matched->signedIn) {
            // When authentication fails, and_then() skips the handler and its 401, 403 or 410
            // becomes the result. The caller is filled in before the handler starts; on routes
            // without sign-in it stays at its default, an empty account id and device 0, so those
            // handlers must not rely on it.
            auto caller = m_services.accounts.authenticate(bearerToken(request));
            result = caller.and_then([&](const Caller& who) {
                call.caller = who;
                return (this->*matched->handler)(call);
            });
        } else {
            result = (this->*matched->handler)(call);
        }
    }
    // Without a matched route the result is an error, so testing it first keeps the null pointer
    // from being followed.
    const bool redirects = result && matched->redirects;
    const int status = result ? (redirects ? 302 : 200) : result.error().status;
    // Logs the route's path rather than the requested one, so tokens and ids in a tail stay out of
    // the log: a PUT for token abc shows as "/v1/push-notification-token/…". An unmatched path is
    // not written either.
    qCDebug(lcServer).noquote() << methodName(request.method())
                                << (matched ? QString::fromLatin1(matched->path) +
                                                  (matched->takesTail ? u"…" : u"")
                                            : QStringLiteral("(unknown path)"))
                                << status;
    // For a redirecting route the result holds the target address, not JSON. Errors of such a
    // route still go out as an ordinary JSON reply.
    if (redirects)
        redirect(request, socket, *result);
    else
        respond(request, socket, status, result ? *result : result.error().bodyBytes());
    return true;
}

// Qt calls this for a request that handleRequest() declined by returning false, which it does for
// those with an Upgrade header. Unknown paths do not come here; they get their 404 there.
void HttpApi::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    respond(request, socket, 400,
            ApiError::badRequest(QStringLiteral("Websockets are served on the websocket port")).bodyBytes());
}

void HttpApi::respond(const QHttpServerRequest& request, QTcpSocket* socket, int status,
                      const QByteArray& body)
{
    makeResponder(request, socket)
        .write(body, {{"Content-Type", "application/json"}}, QHttpServerResponder::StatusCode(status));
}

// The target travels in the Location header alone, with an empty body.
void HttpApi::redirect(const QHttpServerRequest& request, QTcpSocket* socket, const QByteArray& location)
{
    makeResponder(request, socket)
        .write(QByteArray(), {{"Location", location}, {"Content-Type", "application/json"}},
               QHttpServerResponder::StatusCode::Found);
}

// The reply is an empty object whether the account was just made or existed before; the code
// itself goes by mail and never into the reply.
HttpApi::Result HttpApi::requestPassword(const Call& call)
{
    auto body = bodyObject(call.request, {{"email", JsonKind::string}});
    if (!body)
        return tl::unexpected(body.error());
    return m_services.accounts.requestCode(body->value(u"email").toString()).map([] {
        return json(QJsonObject{});
    });
}

HttpApi::Result HttpApi::login(const Call& call)
{
    // The address without its port, so a new connection from the same place counts as the same
    // peer.
    const QString peer = call.request.remoteAddress().toString();
    // Comes before the body is read and the code is tried, so a locked peer gets 429 even with a
    // correct code.
    if (const auto until = m_services.throttle.lockedUntil(peer))
        return tl::unexpected(
            ApiError::tooManyAttempts(QStringLiteral("Try again after %1").arg(json::encodeDate(*until))));
    auto body = bodyObject(call.request, {{"verification_token", JsonKind::string}});
    if (!body)
        return tl::unexpected(body.error());
    auto signIn = m_services.accounts.signIn(body->value(u"verification_token").toString());
    if (!signIn) {
        // signIn() answers 400 for a code that is wrong, used or expired, and only that counts
        // against the peer. An internal error does not, nor does a malformed body, which has
        // already returned above.
        if (signIn.error().status == 400)
            m_services.throttle.recordWrong(peer);
        return tl::unexpected(signIn.error());
    }
    m_services.throttle.recordSuccess(peer);
    // The tokens join the account's own members in one flat object, next to id, email and
    // created_at.
    QJsonObject user = userJson(signIn->account);
    user.insert(QStringLiteral("access_token"), signIn->accessToken);
    user.insert(QStringLiteral("refresh_token"), signIn->refreshToken);
    return json(user);
}

// Needs no access token, since the old one may have expired: the refresh token in the body
// identifies the device. The reply holds just the new access token, so the app goes on using the
// refresh token it has.
HttpApi::Result HttpApi::refreshToken(const Call& call)
{
    auto body = bodyObject(call.request, {{"refresh_token", JsonKind::string}});
    if (!body)
        return tl::unexpected(body.error());
    return m_services.accounts.refreshAccessToken(body->value(u"refresh_token").toString())
        .map([](const QString& token) {
            return json(QJsonObject{{QStringLiteral("access_token"), token}});
        });
}

// The account id comes from the authenticated caller and not from the request, so a caller can
// read no account but their own.
HttpApi::Result HttpApi::userDetail(const Call& call)
{
    if (auto empty = requireEmptyBody(call.request); !empty)
        return tl::unexpected(empty.error());
    return m_services.accounts.account(call.caller.accountId).map([](const Account& account) {
        return json(userJson(account));
    });
}

HttpApi::Result HttpApi::deleteAccount(const Call& call)
{
    if (auto empty = requireEmptyBody(call.request); !empty)
        return tl::unexpected(empty.error());
    if (auto deleted = m_services.accounts.deleteAccount(call.caller.accountId); !deleted)
        return tl::unexpected(deleted.error());
    // Sent once the store has deleted the account, so a failed deletion stays silent. Directly
    // connected listeners run before the reply is written.
    Q_EMIT accountDeleted(call.caller.accountId);
    return json(QJsonObject{});
}

HttpApi::Result HttpApi::registerPushToken(const Call& call)
{
    auto body = bodyObject(call.request, {{"token", JsonKind::string}, {"device_name", JsonKind::string}});
    if (!body)
        return tl::unexpected(body.error());
    // An empty token is refused here, while an empty device name passes. The lambda may capture
    // the body by reference because and_then() runs it at once.
    return nonEmpty(body->value(u"token").toString(), "token").and_then([&](const QString& token) {
        return m_services.deviceTokens
            .registerPushToken(call.caller.accountId, token, body->value(u"device_name").toString())
            .map([](const QJsonObject& record) { return json(record); });
    });
}

HttpApi::Result HttpApi::listPushTokens(const Call& call)
{
    if (auto empty = requireEmptyBody(call.request); !empty)
        return tl::unexpected(empty.error());
    return m_services.deviceTokens.pushTokens(call.caller.accountId).map([](const QJsonArray& tokens) {
        return json(tokens);
    });
}

HttpApi::Result HttpApi::updatePushToken(const Call& call)
{
    // "/v1/push-notification-token/" with nothing behind it still matches the prefix route. It
    // gets the same 404 as an unknown token, before the body is looked at.
    if (call.tail.isEmpty())
        return tl::unexpected(ApiError::notFound(QStringLiteral("No such push token")));
    auto body = bodyObject(call.request, {{"enabled", JsonKind::boolean}});
    if (!body)
        return tl::unexpected(body.error());
    return m_services.deviceTokens
        .setPushTokenEnabled(call.caller.accountId, call.tail, body->value(u"enabled").toBool())
        .map([](const QJsonObject& record) { return json(record); });
}

namespace {

// Shared by the update and start handlers, which differ only in the kind they pass.
tl::expected<QByteArray, ApiError> registerActivityToken(DeviceTokenStore& store,
                                                         const QHttpServerRequest& request,
                                                         const QString& accountId,
                                                         DeviceTokenStore::LiveActivity kind)
{
    auto body = bodyObject(request, {{"token", JsonKind::string}});
    if (!body)
        return tl::unexpected(body.error());
    return nonEmpty(body->value(u"token").toString(), "token").and_then([&](const QString& token) {
        return store.registerLiveActivityToken(accountId, kind, token).map([] {
            return json(QJsonObject{});
        });
    });
}

// Unlike registration, this lets an empty token through. DELETE ".../update/" arrives with an
// empty tail and must succeed, because the app sends exactly that for its empty first token.
tl::expected<QByteArray, ApiError>
deleteActivityToken(DeviceTokenStore& store, const QHttpServerRequest& request, const QString& accountId,
                    DeviceTokenStore::LiveActivity kind, const QString& token)
{
    if (auto empty = requireEmptyBody(request); !empty)
        return tl::unexpected(empty.error());
    return store.deleteLiveActivityToken(accountId, kind, token).map([] { return json(QJsonObject{}); });
}

} // namespace

HttpApi::Result HttpApi::registerUpdateActivityToken(const Call& call)
{
    return registerActivityToken(m_services.deviceTokens, call.request, call.caller.accountId,
                                 DeviceTokenStore::LiveActivity::update);
}

HttpApi::Result HttpApi::deleteUpdateActivityToken(const Call& call)
{
    return deleteActivityToken(m_services.deviceTokens, call.request, call.caller.accountId,
                               DeviceTokenStore::LiveActivity::update, call.tail);
}

HttpApi::Result HttpApi::registerStartActivityToken(const Call& call)
{
    return registerActivityToken(m_services.deviceTokens, call.request, call.caller.accountId,
                                 DeviceTokenStore::LiveActivity::start);
}

HttpApi::Result HttpApi::deleteStartActivityToken(const Call& call)
{
    return deleteActivityToken(m_services.deviceTokens, call.request, call.caller.accountId,
                               DeviceTokenStore::LiveActivity::start, call.tail);
}

HttpApi::Result HttpApi::sync(const Call& call)
{
    auto request = syncRequestFromBody(call.request.body());
    if (!request)
        return tl::unexpected(request.error());
    // The whole caller is passed, not just the account, since the exchange also depends on the
    // device.
    auto outcome = m_services.sync.exchange(call.caller, *request);
    if (!outcome)
        return tl::unexpected(outcome.error());
    // An exchange that stored nothing emits no signal. The device id goes along so that listeners
    // can tell the sender from the account's other devices.
    if (outcome->storedEvents > 0)
        Q_EMIT eventsStored(call.caller.accountId, call.caller.deviceId);
    return outcome->reply;
}

// Uses a parser of its own and hands the entries to keepLegacy(). The reply is a bare {} and
// eventsStored is not emitted on this path.
HttpApi::Result HttpApi::legacySync(const Call& call)
{
    auto entries = legacyEntriesFromBody(call.request.body());
    if (!entries)
        return tl::unexpected(entries.error());
    return m_services.sync.keepLegacy(call.caller, *entries).map([] { return json(QJsonObject{}); });
}

HttpApi::Result HttpApi::newsletters(const Call& call)
{
    if (auto empty = requireEmptyBody(call.request); !empty)
        return tl::unexpected(empty.error());
    return m_services.newsletters.newsletters(call.caller.accountId).map([](const QJsonArray& list) {
        return json(list);
    });
}

// Common part of subscribe() and unsubscribe(): the path decides the flag and its tail names the
// newsletter, so there is nothing left for a body to say.
HttpApi::Result HttpApi::switchNewsletter(const Call& call, bool subscribed)
{
    if (auto empty = requireEmptyBody(call.request); !empty)
        return tl::unexpected(empty.error());
    return m_services.newsletters.setSubscribed(call.caller.accountId, call.tail, subscribed)
        .map([](const QJsonObject& newsletter) { return json(newsletter); });
}

HttpApi::Result HttpApi::subscribe(const Call& call)
{
    return switchNewsletter(call, true);
}

HttpApi::Result HttpApi::unsubscribe(const Call& call)
{
    return switchNewsletter(call, false);
}

HttpApi::Result HttpApi::slackTeams(const Call& call)
{
    if (auto empty = requireEmptyBody(call.request); !empty)
        return tl::unexpected(empty.error());
    return m_services.slack.teams(call.caller.accountId).map([](const QJsonArray& list) {
        return json(list);
    });
}

// Runs without a caller, so nothing here may depend on an account. The bytes returned are the
// redirect target, which works because this row of routes() has its last flag set.
HttpApi::Result HttpApi::slackRegistrationPage(const Call& call)
{
    // A missing variant reads as an empty string and gets the same 400 as an unknown one.
    if (QUrlQuery(call.request.url()).queryItemValue(QStringLiteral("variant")) != u"apple")
        return tl::unexpected(ApiError::badRequest(QStringLiteral("Unknown variant")));
    return m_services.slack.issueCallback().map([](const QString& location) { return location.toUtf8(); });
}

// The signed-in counterpart of slackRegistrationPage(): the account becomes known only here, when
// the app brings the code and redeemCode() receives it together with the caller's account id.
HttpApi::Result HttpApi::registerSlackToken(const Call& call)
{
    if (auto empty = requireEmptyBody(call.request); !empty)
        return tl::unexpected(empty.error());
    const QUrlQuery query(call.request.url());
    // Full decoding matters because the default leaves some escapes in place: "a%2Bb" has to
    // arrive as "a+b". A missing code reads as empty and is refused like an empty one.
    auto code = nonEmpty(query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded), "code");
    if (!code)
        return tl::unexpected(code.error());
    return m_services.slack.redeemCode(call.caller.accountId, *code).map([](const QJsonObject& team) {
        return json(team);
    });
}

HttpApi::Result HttpApi::updateSlackTeam(const Call& call)
{
    auto body = bodyObject(call.request, {{"is_enabled", JsonKind::boolean}});
    if (!body)
        return tl::unexpected(body.error());
    // The team is named by the tail but passed with the caller's account id, as in
    // deleteSlackTeam(), so the store can confine the change to that account.
    return m_services.slack.setEnabled(call.caller.accountId, call.tail, body->value(u"is_enabled").toBool())
        .map([](const QJsonObject& team) { return json(team); });
}

HttpApi::Result HttpApi::deleteSlackTeam(const Call& call)
{
    if (auto empty = requireEmptyBody(call.request); !empty)
        return tl::unexpected(empty.error());
    return m_services.slack.remove(call.caller.accountId, call.tail).map([] { return json(QJsonObject{}); });
}

} // namespace kairu::server
