#pragma once

#include "app/account/types/RequestError.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QUrl>
#include <atomic>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

// One call of the server's HTTP API, as the client's gate sees it.
struct KairuEndpoint
{
    QString path;
    // Sent whether or not someone is signed in (the login request, login, token refresh, user details and
    // account deletion).
    bool alwaysSent = false;
};

// The app's one HTTP client. Without a server address (the default build) it is in its no-server state:
// every call, login included, ends with `networkRequestAvoided` and nothing is sent. With one, a call that
// is not always sent is held back while nobody is signed in. Sending itself comes with the account issue,
// which keeps both rules.
class KairuNetworkManager
{
public:
    // The no-server state.
    KairuNetworkManager() = default;
    explicit KairuNetworkManager(QUrl baseURL) : m_baseURL(std::move(baseURL)) {}

    bool hasServer() const { return m_baseURL.has_value(); }
    // Kept true exactly while the account is signed in; read from any thread.
    bool isLoggedIn() const { return m_isLoggedIn.load(); }
    void setIsLoggedIn(bool value) { m_isLoggedIn.store(value); }

    QFuture<tl::expected<QByteArray, RequestError>> request(const KairuEndpoint& endpoint) const;

private:
    std::optional<QUrl> m_baseURL;
    std::atomic<bool> m_isLoggedIn{false};
};

} // namespace kairu
