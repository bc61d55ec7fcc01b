#pragma once

#include "platform/objectstore/StoreError.h"

#include <QFuture>
#include <tl/expected.hpp>

namespace kairu {

class Context;
class StoreWorker;

// Fills the stored pause seconds ("pauseSecond") of the sessions written before the store kept them. Each
// chunk is one transaction, so a stop or a failure leaves every chunk either as it was or filled, and the
// next start goes on from the rows still missing it. A row written or edited meanwhile already has its own
// value and is left alone.
class SessionPauseTotalFill
{
public:
    using Result = tl::expected<int, StoreError>;
    // A chunk holds the write lock for a few milliseconds, so a save on the GUI thread hardly waits; each
    // chunk then checkpoints the log on the worker, so no GUI-thread save has to.
    static constexpr int chunkSize = 400;

    struct Chunk
    {
        int rows = 0;         // rows looked at; 0 when none is left
        qint64 lastRowid = 0; // where the next chunk goes on
    };

    // One chunk of the rows after `afterRowid`, on `context`'s thread, saved before it returns, or why it
    // failed (the chunk then changed nothing).
    static tl::expected<Chunk, StoreError> fillChunk(Context& context, qint64 afterRowid = 0,
                                                     int limit = chunkSize);
    // Every chunk, each its own job on the worker so that other jobs and writers get their turn between
    // them. Finishes with the rows filled, or with the first failure, which is also logged.
    static QFuture<Result> run(StoreWorker& worker, int limit = chunkSize);
};

} // namespace kairu
