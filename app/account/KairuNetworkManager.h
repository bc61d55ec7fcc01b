#pragma once

#include "app/account/KairuEndpoint.h"
#include "app/account/NetworkManager.h"

#include <QUrl>
#include <atomic>

namespace kairu {

// The app's one HTTP client. Without a server address (the default build) it is in its no-server state:
// every call, login included, ends with `networkRequestAvoided` and nothing is sent. With one, an endpoint
// that is not always sent is held back with `unknown` while nobody is signed in.
class KairuNetworkManager final : public NetworkManager
{
    Q_OBJECT

public:
    // The no-server state.
    explicit KairuNetworkManager(Scheduler& scheduler, QObject* parent = nullptr);
    KairuNetworkManager(const QUrl& baseURL, Scheduler& scheduler, QObject* parent = nullptr);

    bool hasServer() const { return m_hasServer; }
    // Kept true exactly while the account is signed in; read from any thread.
    bool isLoggedIn() const { return m_isLoggedIn.load(); }
    void setIsLoggedIn(bool value) { m_isLoggedIn.store(value); }

    // Whether the endpoint may go out now, by the sign-in gate alone.
    bool executeNetworkRequest(const Endpoint& endpoint) const;

protected:
    std::optional<RequestError> refusal(const Endpoint& endpoint) const override;

private:
    bool m_hasServer;
    std::atomic<bool> m_isLoggedIn{false};
};

} // namespace kairu
