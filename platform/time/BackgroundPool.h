#pragma once

#include <QThreadPool>

namespace kairu {

// The workers of the app's own background work: decoding a sync reply, deriving long lists, finding links in
// notes. Qt's shared pool also does painting's image work, so a task of ours there waits behind repaints,
// and a task there that waits for another one it queued may wait for itself. A task on
// this pool must not wait for other tasks on it either: work split in pieces that the caller waits for takes
// a pool of its own.
class BackgroundPool final : public QThreadPool
{
public:
    // One worker per core, at least two.
    explicit BackgroundPool(QObject* parent = nullptr);

    // The process's one pool, made on first use; a QThreadPool, as QtConcurrent takes it. The application
    // waits for its tasks as it ends, as it does for Qt's shared pool.
    static QThreadPool* shared();
};

} // namespace kairu
