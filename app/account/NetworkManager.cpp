/*
 * Sends an endpoint's request and settles one future per call, with failures as values in the
 * result. send() refuses or builds the request and watches the reply under a time limit on
 * silence. A first 403 goes to refreshAndRetry(), which waits for the refresher and calls send()
 * once more with refreshing switched off; other finished replies go to answer(), which maps status
 * and body to a result. The caller's future stays open through the refresh and the retry.
 */
#include "app/account/NetworkManager.h"

#include "app/account/RefreshToken.h"
#include "platform/network/TrustedAddress.h"
#include "platform/time/Scheduler.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcNetwork, "kairu.network")

namespace kairu {

namespace {

using RawResult = NetworkManager::RawResult;

QFuture<RawResult> readyResult(RawResult result)
{
    return QtFuture::makeReadyFuture(std::move(result));
}

// Decides where an endpoint's data travels: POST and PUT carry a JSON body, other methods put
// their parameters in the query.
bool sendsBody(HTTPMethod method)
{
    return method == HTTPMethod::post || method == HTTPMethod::put;
}

// A 403 that a refresh cannot cure: the retried request, or the refresh itself, was refused again.
bool isForbidden(const RawResult& result)
{
    // Relies on answer() reporting a 403 as `not200` with its code; the two must change together.
    return !result && result.error().kind() == RequestError::Kind::not200 && result.error().code() == 403;
}

} // namespace

NetworkManager::NetworkManager(QString baseURL, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_baseURL(std::move(baseURL)), m_scheduler(scheduler)
{
}

NetworkManager::~NetworkManager() = default;

// Passing null turns refreshing off again: a 403 then ends as `unknown`.
void NetworkManager::setRefreshTokenActor(std::shared_ptr<RefreshToken> refreshTokenActor)
{
    m_refreshTokenActor = std::move(refreshTokenActor);
}

// An address without a scheme, such as a relative one, is refused as well, since an empty scheme
// matches neither name.
bool NetworkManager::isAllowedURL(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    return isLoopbackHost(url.host());
}

std::optional<RequestError> NetworkManager::refusal(const Endpoint&) const
{
    return std::nullopt;
}

QFuture<RawResult> NetworkManager::request(const Endpoint& endpoint)
{
    // Cloned because the retry may need the endpoint long after the caller's own object is gone.
    return send(std::shared_ptr<const Endpoint>(endpoint.clone()), true);
}

QFuture<RawResult> NetworkManager::send(std::shared_ptr<const Endpoint> endpoint, bool mayRefresh)
{
    if (auto refused = refusal(*endpoint))
        return readyResult(tl::unexpected(*refused));
    auto url = endpoint->url(m_baseURL);
    if (!url || !isAllowedURL(*url))
        return readyResult(tl::unexpected(RequestError::refusedURL));

    const HTTPMethod method = endpoint->method();
    QByteArray data;
    if (!sendsBody(method)) {
        if (auto params = endpoint->urlParams()) {
            QUrlQuery query;
            for (const auto& [name, value] : *params)
                query.addQueryItem(name, value);
            // Replaces any query the endpoint's address already had.
            url->setQuery(query);
        }
    }
    QNetworkRequest request(*url);
    // Left to itself, Qt 6 may follow a redirect, and answer() would not see the 3xx and its
    // "Location".
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (sendsBody(method)) {
        // Ready-made post data wins over a JSON body. With neither, the request goes out with an
        // empty body, length 0 and the same JSON headers.
        if (auto postData = endpoint->postData())
            data = *postData;
        else if (auto body = endpoint->body())
            data = QJsonDocument(*body).toJson(QJsonDocument::Compact);
        request.setRawHeader("Content-Type", "application/json");
        request.setRawHeader("Accept", "application/json");
        request.setHeader(QNetworkRequest::ContentLengthHeader, data.size());
    }
    // Set last, so an endpoint's own header replaces a default of the same name, for instance
    // "Accept".
    if (auto header = endpoint->header())
        for (const auto& [name, value] : *header)
            request.setRawHeader(name, value);

    QNetworkReply* reply = m_manager.sendCustomRequest(request, toString(method).toLatin1(), data);
    // Shared because the handlers that settle it outlive this call. A QPromise destroyed
    // unfinished cancels its future, so a future can also end without a result.
    auto promise = std::make_shared<QPromise<RawResult>>();
    promise->start();
    // abort() makes the reply finish like any cancelled one; this flag is how the finished handler
    // tells a time-out apart.
    auto timedOut = std::make_shared<bool>(false);
    // A transfer silent for the whole time-out is given up; the clock is the injected scheduler's, so tests
    // reach it on virtual time. Every sign of progress starts the wait again.
    auto timeout = std::make_shared<Cancellable>();
    const auto restartTimeout = [this, reply, timedOut, timeout] {
        *timeout = m_scheduler.after(transferTimeout, [reply, timedOut] {
            *timedOut = true;
            reply->abort();
        });
    };
    // Started before any progress, so a server that never answers is covered too. The limit is on
    // silence, not on the whole transfer: progress at second 50 moves the deadline from second 60
    // to second 110.
    restartTimeout();
    connect(reply, &QNetworkReply::downloadProgress, this, restartTimeout);
    connect(reply, &QNetworkReply::uploadProgress, this, restartTimeout);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, promise, timeout, timedOut, endpoint, mayRefresh] {
                // Cancelled first, as a timer firing later would abort a deleted reply.
                // deleteLater() waits for the event loop, so the reply can still be read below.
                timeout->cancel();
                reply->deleteLater();
                const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                // A timed-out reply is not retried even if a 403 status had already arrived. A 403
                // to the token refresh itself must not start another refresh.
                if (!*timedOut && status.isValid() && status.toInt() == 403 && mayRefresh &&
                    !endpoint->isTokenRefresh()) {
                    m_replies.watch(refreshAndRetry(endpoint), [promise](const RawResult& result) {
                        promise->addResult(result);
                        promise->finish();
                    });
                    return;
                }
                promise->addResult(answer(*reply, *timedOut));
                promise->finish();
            });
    return promise->future();
}

QFuture<RawResult> NetworkManager::refreshAndRetry(std::shared_ptr<const Endpoint> endpoint)
{
    // Ends the session side of a failure: it logs the cause, resets the refresher and hands the
    // caller `unknown` in place of the real error. A retry answered with 500 skips this and keeps
    // its own error; one answered with 403 comes here.
    const auto failed = [this](const RequestError& error) {
        qCWarning(lcNetwork).noquote() << "Refresh token fetching failure" << error.logDescription();
        // Needed because the check below calls this when there is no refresher.
        if (m_refreshTokenActor)
            m_refreshTokenActor->reset();
        return RawResult(tl::unexpected(RequestError::unknown));
    };
    if (!m_refreshTokenActor)
        return readyResult(failed(RequestError::unknown));
    auto retried = std::make_shared<QPromise<RawResult>>();
    retried->start();
    QFuture<RawResult> result = retried->future();
    m_replies.watch(m_refreshTokenActor->refreshToken(),
                    [this, endpoint, failed, retried](const tl::expected<void, RequestError>& refreshed) {
                        if (!refreshed) {
                            retried->addResult(failed(refreshed.error()));
                            retried->finish();
                            return;
                        }
                        // Retried once: a second 403 means the new token is refused too. Any other failure of
                        // the retry is the caller's, not a sign that the session expired.
                        m_replies.watch(send(endpoint, false), [failed, retried](const RawResult& again) {
                            retried->addResult(isForbidden(again) ? failed(again.error()) : again);
                            retried->finish();
                        });
                    });
    return result;
}

RawResult NetworkManager::answer(QNetworkReply& reply, bool timedOut) const
{
    const auto status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Checked before the status, because a reply can deliver its status line and then fall silent.
    if (timedOut)
        return tl::unexpected(RequestError::transport(QNetworkReply::TimeoutError));
    // No status means that no HTTP answer came, as when the host is not found, so the network
    // error is all there is to report.
    if (!status.isValid())
        return tl::unexpected(RequestError::transport(reply.error()));
    const int code = status.toInt();
    const QByteArray body = reply.readAll();
    if (code >= 200 && code <= 299)
        return body;
    if (code >= 300 && code <= 399) {
        if (!reply.hasRawHeader("Location"))
            return tl::unexpected(RequestError::unknown);
        const QUrl location = QUrl::fromEncoded(reply.rawHeader("Location"), QUrl::StrictMode);
        if (!location.isValid() || location.isEmpty())
            return tl::unexpected(RequestError::unknown);
        // A relative "Location" is resolved against the reply's own address: "c" on a reply from
        // path /a/b gives path /a/c. Encoding it as JSON lets the typed request() decode it as a
        // string like any other body.
        return encoder()
            .encode(reply.url().resolved(location).toString(QUrl::FullyEncoded))
            .value_or(QByteArray());
    }
    if (code == 401)
        return tl::unexpected(RequestError::unauthorized);
    if (code == 403) {
        // Reached only when no refresh may follow (the refresh itself, or the one retry): the caller must
        // see the refusal as such, whatever the body holds.
        auto payload = decoder().decode<ServerErrorPayload>(body);
        return tl::unexpected(RequestError::not200(
            code, payload ? std::optional<ServerErrorPayload>(*payload) : std::nullopt, body));
    }
    auto payload = decoder().decode<ServerErrorPayload>(body);
    // Unlike a 403, another status whose body is not the server's error payload loses its code: a
    // 502 with an HTML page becomes a `decoding` error.
    if (!payload)
        return tl::unexpected(RequestError::decoding(payload.error()));
    return tl::unexpected(RequestError::not200(code, std::move(*payload), body));
}

} // namespace kairu
