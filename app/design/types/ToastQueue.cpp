/*
 * Moves toasts through the states idle, showing and removing, with a scheduled callback ending
 * each of the last two. add starts the cycle only from idle, and remove starts the pause after
 * which the next toast shows.
 */
#include "app/design/types/ToastQueue.h"

#include <algorithm>

namespace kairu {

ToastQueue::ToastQueue(Scheduler& scheduler, QObject* parent) : QObject(parent), m_scheduler(scheduler) {}

void ToastQueue::add(ToastMessage message)
{
    const bool queued = std::any_of(m_messages.cbegin(), m_messages.cend(),
                                    [&](const ToastMessage& other) { return other.isSameMessage(message); });
    if (queued)
        return;
    m_messages.append(std::move(message));
    Q_EMIT messagesChanged();
    showNextIfNeeded();
}

void ToastQueue::showNextIfNeeded()
{
    if (m_state != QueueState::idle || m_messages.isEmpty())
        return;
    const bool hasTitle = m_messages.first().title.has_value();
    m_state = QueueState::showing;
    setIsShowing(true);
    m_queueWorkItem =
        m_scheduler.after(hasTitle ? durationWithTitle : durationWithoutTitle, [this] { remove(); });
}

void ToastQueue::remove()
{
    // Closing a titled toast after 1 s would otherwise leave a timer with 5 s to run, which would
    // cut the next toast short.
    m_queueWorkItem.cancel();
    if (m_state != QueueState::showing)
        return;
    // Until the pause ends this state makes showNextIfNeeded return, so a toast added meanwhile
    // waits its turn.
    m_state = QueueState::removing;
    setIsShowing(false);
    m_messages.removeFirst();
    Q_EMIT messagesChanged();
    m_afterRemoval = m_scheduler.after(gapBetweenToasts, [this] {
        m_state = QueueState::idle;
        showNextIfNeeded();
    });
}

void ToastQueue::setIsShowing(bool isShowing)
{
    m_isShowing = isShowing;
    Q_EMIT isShowingChanged(isShowing);
}

} // namespace kairu
