#pragma once

#include <QFuture>
#include <QString>
#include <functional>
#include <tl/expected.hpp>

namespace kairu {

// The HTTP sync entry of the event log: one exchange with the server. `syncWithServer` never fails from the
// caller's point of view (a failure is logged inside); callers rely only on it having finished.
class KairuSyncable
{
public:
    using Outcome = tl::expected<void, QString>; // the failure's text
    virtual ~KairuSyncable() = default;
    // One exchange, then the running-session snapshot and the widgets are refreshed; a failed exchange is
    // reported.
    virtual QFuture<Outcome> syncWithServerAndInvalidateWidget()
    {
        return syncWithServer().then([] { return Outcome(); });
    }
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
