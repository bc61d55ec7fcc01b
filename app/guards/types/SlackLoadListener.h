#pragma once

#include "app/guards/types/StreamAndYieldable.h"

#include <QObject>
#include <QPointer>
#include <memory>

template <typename T> class QPromise;

namespace kairu {

// "The Slack teams changed, load them again": raised by the URL scheme once a Slack authorisation is
// registered, taken by the Slack settings model. Signals carry nothing, so they are kept as a count: none is
// ever dropped, however long nobody listens. GUI thread only.
class SlackLoadListener final : public QObject, public StreamAndYieldable
{
    Q_OBJECT

public:
    explicit SlackLoadListener(QObject* parent = nullptr);
    ~SlackLoadListener() override;

    // The app's one instance, made on first use and kept for the life of the process.
    static SlackLoadListener& shared();

    void yield() override;
    QFuture<void> listen(QObject* context, std::function<void()> onSignal) override;

    // Signals not delivered yet.
    qint64 pending() const { return m_pending; }

private:
    struct Listener;
    void scheduleDelivery();
    void deliverOne();
    void endListener();

    qint64 m_pending = 0;
    bool m_deliveryQueued = false;
    std::unique_ptr<Listener> m_listener;
};

} // namespace kairu
