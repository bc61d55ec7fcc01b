#include "app/design/types/ToastQueue.h"

namespace kairu {

ToastQueue& ToastQueue::MainToastQueue()
{
    static ToastQueue queue;
    return queue;
}

void ToastQueue::add(ToastMessage message)
{
    m_messages.append(std::move(message));
    Q_EMIT messageAdded();
}

std::optional<ToastMessage> ToastQueue::takeFirst()
{
    if (m_messages.isEmpty())
        return std::nullopt;
    return m_messages.takeFirst();
}

} // namespace kairu
