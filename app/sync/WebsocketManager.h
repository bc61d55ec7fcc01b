#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <variant>

namespace kairu {

class EventControllerAndSessionMediator;

enum class WebsocketStatus { initializing, disconnected, connecting, connected };

// What the websocket connection is asked to do.
struct WebsocketEvent
{
    // The local data are ready (the migration has run): connecting becomes possible.
    struct Ready
    {
    };
    // Starts or restarts the connection according to the status.
    struct TryToConnect
    {
        bool force = false;
        std::optional<QString> accessToken;
    };
    struct Disconnect
    {
    };
    std::variant<Ready, TryToConnect, Disconnect> value;
};

// The websocket sync channel. The connection itself comes with the sync issue; until then the channel
// keeps only its status: `Ready` moves it from initializing to disconnected, a disconnect keeps it there,
// and a connection attempt has nothing to connect with.
class WebsocketManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(kairu::WebsocketStatus status READ status NOTIFY statusChanged)

public:
    explicit WebsocketManager(EventControllerAndSessionMediator& syncMediator, QObject* parent = nullptr)
        : QObject(parent), m_syncMediator(syncMediator)
    {
    }

    WebsocketStatus status() const { return m_status; }
    // Starts the debounced sync requests; there is nothing to send them over yet.
    void initDebouncedSyncPublisher() {}
    void send(const WebsocketEvent& event);

Q_SIGNALS:
    void statusChanged(kairu::WebsocketStatus status);

private:
    void setStatus(WebsocketStatus status);

    [[maybe_unused]] EventControllerAndSessionMediator& m_syncMediator;
    WebsocketStatus m_status = WebsocketStatus::initializing;
};

} // namespace kairu
