#pragma once

#include "app/design/types/ToastMessage.h"

#include <QList>
#include <QObject>

namespace kairu {

// Toasts waiting to be shown, in the order they were added; the toast view takes them from the front.
class ToastQueue : public QObject
{
    Q_OBJECT

public:
    // The queue of the main window, which most screens use; made on first use.
    static ToastQueue& MainToastQueue();

    void add(ToastMessage message);
    const QList<ToastMessage>& messages() const { return m_messages; }
    // Removes and returns the toast at the front; nothing when the queue is empty.
    std::optional<ToastMessage> takeFirst();

Q_SIGNALS:
    void messageAdded();

private:
    QList<ToastMessage> m_messages;
};

} // namespace kairu
