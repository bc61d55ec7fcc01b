#pragma once

#include "app/design/types/ToastManagable.h"
#include "platform/time/Scheduler.h"

#include <QList>
#include <QObject>

namespace kairu {

// Shows toasts one at a time in the order they arrive. The one on screen leaves by itself after 6 s (3 s
// without a title) or when the user closes it; the next follows 0.2 s later. A toast whose message is already
// queued, the one on screen included, is dropped. The composition root makes two: the main window's and the
// one of the forms shown above it. GUI thread only.
class ToastQueue final : public QObject, public ToastManagable
{
    Q_OBJECT
    Q_PROPERTY(bool isShowing READ isShowing NOTIFY isShowingChanged)

public:
    enum class QueueState { idle, removing, showing };

    static constexpr Scheduler::Duration durationWithTitle{6000};
    static constexpr Scheduler::Duration durationWithoutTitle{3000};
    static constexpr Scheduler::Duration gapBetweenToasts{200};

    explicit ToastQueue(Scheduler& scheduler, QObject* parent = nullptr);

    // In arrival order; the first is on screen while the queue is showing.
    const QList<ToastMessage>& messages() const { return m_messages; }
    // True exactly while a toast is on screen; hosts move the card on it.
    bool isShowing() const { return m_isShowing; }
    QueueState state() const { return m_state; }

    void add(ToastMessage message) override;
    // Takes the toast on screen away now; does nothing else while none is shown.
    void remove();

Q_SIGNALS:
    void messagesChanged();
    void isShowingChanged(bool isShowing);

private:
    void showNextIfNeeded();
    void setIsShowing(bool isShowing);

    Scheduler& m_scheduler;
    QList<ToastMessage> m_messages;
    bool m_isShowing = false;
    QueueState m_state = QueueState::idle;
    // The toast's own departure, and the pause after it; both are dropped with the queue.
    Cancellable m_queueWorkItem;
    Cancellable m_afterRemoval;
};

} // namespace kairu
