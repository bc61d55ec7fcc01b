#pragma once

#include <QFuture>
#include <functional>

namespace kairu {

// The HTTP sync entry of the event log: one exchange with the server. It never fails from the caller's
// point of view (every error on the way is dropped inside); callers rely only on it having finished. The
// real entry joins with the event log.
class KairuSyncable
{
public:
    virtual ~KairuSyncable() = default;
    virtual QFuture<void> syncWithServer() = 0;
};

// Reaches no server.
class NullKairuSync final : public KairuSyncable
{
public:
    QFuture<void> syncWithServer() override { return QtFuture::makeReadyFuture(); }
};

// Counts the exchanges and finishes each at once; `onSync` runs at every call, for tests that check order.
class RecordingKairuSync final : public KairuSyncable
{
public:
    QFuture<void> syncWithServer() override
    {
        ++syncCount;
        if (onSync)
            onSync();
        return QtFuture::makeReadyFuture();
    }

    int syncCount = 0;
    std::function<void()> onSync;
};

} // namespace kairu
