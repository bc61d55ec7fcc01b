#pragma once

#include "app/account/Endpoint.h"
#include "app/account/types/RequestError.h"
#include "platform/codable/Json.h"
#include "platform/time/ReplyWatchers.h"

#include <QByteArray>
#include <QFuture>
#include <QNetworkAccessManager>
#include <QObject>
#include <chrono>
#include <memory>
#include <optional>
#include <tl/expected.hpp>

class QNetworkReply;

namespace kairu {

class RefreshToken;
class Scheduler;

// Turns an endpoint into an HTTP request on a base address, sends it and maps the reply: 2xx gives the body,
// 3xx the "Location" as a JSON string (redirects are never followed), 401 `unauthorized`, 403 one token
// refresh shared by every waiting call and one retry, any other status the server's error payload. Plain http
// goes only to this computer, so a bearer token never travels in the clear; certificate errors are never
// ignored. Lives on the GUI thread; the network library does its work off it.
class NetworkManager : public QObject
{
    Q_OBJECT

public:
    using RawResult = tl::expected<QByteArray, RequestError>;
    static constexpr std::chrono::seconds transferTimeout{60};

    NetworkManager(QString baseURL, Scheduler& scheduler, QObject* parent = nullptr);
    ~NetworkManager() override;

    // The refresher used on a 403 reply; none at first (a 403 then fails like a failed refresh).
    void setRefreshTokenActor(std::shared_ptr<RefreshToken> refreshTokenActor);
    const std::shared_ptr<RefreshToken>& refreshTokenActor() const { return m_refreshTokenActor; }

    // The reply body.
    QFuture<RawResult> request(const Endpoint& endpoint);
    // The reply body decoded as T with the shared coder; a body of another shape is a `decoding` error.
    template <typename T> QFuture<tl::expected<T, RequestError>> request(const Endpoint& endpoint)
    {
        return request(endpoint).then([](RawResult raw) -> tl::expected<T, RequestError> {
            if (!raw)
                return tl::unexpected(raw.error());
            auto decoded = decoder().decode<T>(*raw);
            if (!decoded)
                return tl::unexpected(RequestError::decoding(decoded.error()));
            return std::move(*decoded);
        });
    }

    const QString& baseURL() const { return m_baseURL; }
    // Only https, or plain http to a loopback host.
    static bool isAllowedURL(const QUrl& url);

protected:
    // Why the endpoint is not sent now; nothing when it may go. Asked again before a retry.
    virtual std::optional<RequestError> refusal(const Endpoint& endpoint) const;

private:
    QFuture<RawResult> send(std::shared_ptr<const Endpoint> endpoint, bool mayRefresh);
    QFuture<RawResult> refreshAndRetry(std::shared_ptr<const Endpoint> endpoint);
    RawResult answer(QNetworkReply& reply, bool timedOut) const;

    QString m_baseURL;
    Scheduler& m_scheduler;
    QNetworkAccessManager m_manager;
    std::shared_ptr<RefreshToken> m_refreshTokenActor;
    // A reply that comes as the manager goes reaches nothing.
    ReplyWatchers m_replies{*this};
};

} // namespace kairu
