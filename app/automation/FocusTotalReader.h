#pragma once

#include "app/store/ContextLookup.h"

#include <QDateTime>
#include <QFuture>

namespace kairu {

class Clock;
class Context;
class DataController;

// Where the older total-focus question reads the store: the app asks its store's worker, so its GUI thread
// never waits; an extension reads its read-only context on its own thread, having no worker and no window to
// keep responsive.
class FocusTotalReader
{
public:
    // The app's store, on its worker.
    FocusTotalReader(
        DataController& dataController); // NOLINT(google-explicit-constructor): read as the store
    // The read-only context the lookup gives at each question, read on the calling thread; none (no store to
    // read) gives 0.
    static FocusTotalReader readOnly(ContextLookup context);

    // The focus seconds of the sessions touching [start, end], day by day with pauses subtracted.
    QFuture<double> totalFocusSecondBetween(const QDateTime& start, const QDateTime& end,
                                            const Clock& clock) const;

private:
    FocusTotalReader() = default;

    DataController* m_dataController = nullptr;
    ContextLookup m_readOnly;
};

// The same total over any context, on the calling thread.
double totalFocusSecondBetween(Context& context, const QDateTime& start, const QDateTime& end,
                               const Clock& clock);

} // namespace kairu
