/*
 * Builds the requests for the app's server. Each factory fixes the case, HTTP method and path, and
 * adds at most one payload: a small JSON object through withBody, or bytes already encoded through
 * withPostData. The client then reads these back through the Endpoint interface. Headers are the
 * exception: they are put together on each call to header(), not when the endpoint is built. The
 * stored case also decides whether the request may go out without a sign-in and whether it counts
 * as the token refresh.
 */
#include "app/account/KairuEndpoint.h"

#include "Environment/AppConstant.h"
#include "app/account/types/StoredAccount.h"

namespace kairu {

namespace {

// Keeps a value inside one path segment: a slash, question mark or hash in it would otherwise
// change the route. For example "a/b" becomes "a%2Fb". The encoded bytes are plain ASCII, so
// reading them as Latin-1 loses nothing.
QString segment(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The key is read as Latin-1, so pass ASCII literals only.
QJsonObject single(const char* key, const QJsonValue& value)
{
    return QJsonObject{{QLatin1StringView(key), value}};
}

} // namespace

// Callable only on a temporary, as in the factories below: the payload is moved in and the
// endpoint itself moved out, so the object it was called on must not be used afterwards.
KairuEndpoint KairuEndpoint::withBody(QJsonObject body) &&
{
    m_body = std::move(body);
    return std::move(*this);
}

// Bytes set here take precedence over an object body, so a factory should use one of the two.
KairuEndpoint KairuEndpoint::withPostData(QByteArray data) &&
{
    m_postData = std::move(data);
    return std::move(*this);
}

KairuEndpoint KairuEndpoint::requestLogin(const QString& email)
{
    return KairuEndpoint(Case::requestLogin, HTTPMethod::post, QStringLiteral("/auth/request-password"))
        .withBody(single("email", email));
}

KairuEndpoint KairuEndpoint::login(const QString& password)
{
    return KairuEndpoint(Case::login, HTTPMethod::post, QStringLiteral("/auth/login"))
        .withBody(single("verification_token", password));
}

KairuEndpoint KairuEndpoint::invalidateAccessToken(const QString& refreshToken)
{
    // The case matters beyond the path: isTokenRefresh() compares against it, and that is what
    // keeps a 403 to this call from starting another refresh.
    return KairuEndpoint(Case::invalidateAccessToken, HTTPMethod::post, QStringLiteral("/token/refresh"))
        .withBody(single("refresh_token", refreshToken));
}

KairuEndpoint KairuEndpoint::updateDeviceToken(const UpdateTokenPayload& payload)
{
    // The token travels in the path and only the switch in the body; a token "ab/c" gives
    // "/v1/push-notification-token/ab%2Fc".
    return KairuEndpoint(Case::updateDeviceToken, HTTPMethod::put,
                         u"/v1/push-notification-token/" + segment(payload.token))
        .withBody(single("enabled", payload.enabled));
}

KairuEndpoint KairuEndpoint::registerDeviceToken(const RegisterTokenPayload& tokenPayload)
{
    return KairuEndpoint(Case::registerDeviceToken, HTTPMethod::post,
                         QStringLiteral("/v1/push-notification-token"))
        .withPostData(toData(tokenPayload));
}

KairuEndpoint KairuEndpoint::registerUpdateLiveActivitiesToken(const QString& token)
{
    return KairuEndpoint(Case::registerUpdateLiveActivitiesToken, HTTPMethod::post,
                         QStringLiteral("/v1/apple/live-activities-token/update"))
        .withBody(single("token", token));
}

KairuEndpoint KairuEndpoint::deleteUpdateLiveActivitiesToken(const QString& token)
{
    return KairuEndpoint(Case::deleteUpdateLiveActivitiesToken, HTTPMethod::delete_,
                         u"/v1/apple/live-activities-token/update/" + segment(token));
}

KairuEndpoint KairuEndpoint::deleteStartLiveActivitiesToken(const QString& token)
{
    return KairuEndpoint(Case::deleteStartLiveActivitiesToken, HTTPMethod::delete_,
                         u"/v1/apple/live-activities-token/start/" + segment(token));
}

KairuEndpoint KairuEndpoint::registerStartLiveActivitiesToken(const QString& token)
{
    return KairuEndpoint(Case::registerStartLiveActivitiesToken, HTTPMethod::post,
                         QStringLiteral("/v1/apple/live-activities-token/start"))
        .withBody(single("token", token));
}

KairuEndpoint KairuEndpoint::sync(const QByteArray& encodedPostSyncMetadata)
{
    // The bytes are passed on untouched, so the caller must already have produced valid JSON.
    return KairuEndpoint(Case::sync, HTTPMethod::post, QStringLiteral("/v1/sync"))
        .withPostData(encodedPostSyncMetadata);
}

KairuEndpoint KairuEndpoint::legacySync(const QByteArray& encodedEvents)
{
    return KairuEndpoint(Case::legacySync, HTTPMethod::post, QStringLiteral("/v0/sync"))
        .withPostData(encodedEvents);
}

KairuEndpoint KairuEndpoint::deleteSlackTeam(const QString& teamId)
{
    return KairuEndpoint(Case::deleteSlackTeam, HTTPMethod::delete_, u"/v1/slack/" + segment(teamId));
}

KairuEndpoint KairuEndpoint::updateSlack(const QString& teamId, const UpdateSlackPayload& payload)
{
    // Shares its path with deleteSlackTeam; only the HTTP method tells the two apart.
    return KairuEndpoint(Case::updateSlack, HTTPMethod::post, u"/v1/slack/" + segment(teamId))
        .withPostData(toData(payload));
}

KairuEndpoint KairuEndpoint::registerSlackToken(const QString& query)
{
    // No encoding is applied, because escaping would also hit the separators: "a=1&b=2" has to
    // arrive as two items. The caller therefore supplies text already escaped, and a query that
    // breaks URL syntax makes url() return nothing.
    return KairuEndpoint(Case::registerSlackToken, HTTPMethod::get, u"/v1/slack/register-token?" + query);
}

KairuEndpoint KairuEndpoint::unsubscribeNewsletter(const QString& token)
{
    return KairuEndpoint(Case::unsubscribeNewsletter, HTTPMethod::post,
                         u"/newsletter/unsubscribe/" + segment(token));
}

KairuEndpoint KairuEndpoint::subscribeNewsletter(const QString& token)
{
    return KairuEndpoint(Case::subscribeNewsletter, HTTPMethod::post,
                         u"/newsletter/subscribe/" + segment(token));
}

KairuEndpoint KairuEndpoint::userDetails()
{
    return KairuEndpoint(Case::userDetails, HTTPMethod::get, QStringLiteral("/user/detail"));
}

KairuEndpoint KairuEndpoint::getDeviceToken()
{
    return KairuEndpoint(Case::getDeviceToken, HTTPMethod::get,
                         QStringLiteral("/v1/push-notification-token"));
}

KairuEndpoint KairuEndpoint::getAllSlack()
{
    return KairuEndpoint(Case::getAllSlack, HTTPMethod::get, QStringLiteral("/v1/slack"));
}

KairuEndpoint KairuEndpoint::registerSlackTeam()
{
    return KairuEndpoint(Case::registerSlackTeam, HTTPMethod::get,
                         QStringLiteral("/v1/slack/register-team?variant=apple"));
}

KairuEndpoint KairuEndpoint::deleteAccount()
{
    return KairuEndpoint(Case::deleteAccount, HTTPMethod::get, QStringLiteral("/v1/user/delete"));
}

KairuEndpoint KairuEndpoint::getNewsletter()
{
    return KairuEndpoint(Case::getNewsletter, HTTPMethod::get, QStringLiteral("/newsletters"));
}

std::optional<HeaderFields> KairuEndpoint::header() const
{
    // The token is read from the repository here, so an endpoint built before a refresh still
    // sends the new token when its headers are asked for afterwards.
    return HeaderFields{{"Authorization", "Bearer " + accessTokenRepository()->get().toUtf8()},
                        {"bundle-id", AppConstant::bundleIdentifier().toUtf8()},
                        {"source", AppConstant::networkSource().toUtf8()}};
}

bool KairuEndpoint::executeNetworkRequest() const
{
    switch (m_case) {
    case Case::requestLogin:
    case Case::login:
    case Case::invalidateAccessToken:
    case Case::userDetails:
    case Case::deleteAccount:
        return true;
    // A case not listed above waits for a sign-in, so a new endpoint is held back until it is
    // added to the list on purpose.
    default:
        return false;
    }
}

} // namespace kairu
