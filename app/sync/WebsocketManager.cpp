#include "app/sync/WebsocketManager.h"

namespace kairu {

void WebsocketManager::send(const WebsocketEvent& event)
{
    if (std::holds_alternative<WebsocketEvent::Ready>(event.value)) {
        if (m_status == WebsocketStatus::initializing)
            setStatus(WebsocketStatus::disconnected);
        return;
    }
    if (std::holds_alternative<WebsocketEvent::Disconnect>(event.value) &&
        m_status != WebsocketStatus::initializing)
        setStatus(WebsocketStatus::disconnected);
}

void WebsocketManager::setStatus(WebsocketStatus status)
{
    m_status = status;
    Q_EMIT statusChanged(status);
}

} // namespace kairu
