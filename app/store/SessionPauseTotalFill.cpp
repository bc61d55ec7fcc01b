#include "app/store/SessionPauseTotalFill.h"

#include "app/store/SessionTask.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/StoreWorker.h"
#include "platform/objectstore/StoredValue.h"

#include <QDebug>
#include <QList>
#include <QPromise>
#include <QSqlQuery>
#include <QVariant>
#include <memory>

namespace kairu {
namespace {

struct Missing
{
    qint64 rowid = 0;
    SessionTask task;
};

// Hands the chunks to the worker one job at a time, so jobs queued meanwhile run between them.
struct FillRun : std::enable_shared_from_this<FillRun>
{
    Context* context = nullptr;
    int limit = 0;
    int filled = 0;
    qint64 lastRowid = 0;
    QPromise<SessionPauseTotalFill::Result> promise;

    void next()
    {
        QMetaObject::invokeMethod(
            context,
            [self = shared_from_this()] {
                const auto chunk =
                    SessionPauseTotalFill::fillChunk(*self->context, self->lastRowid, self->limit);
                if (chunk && chunk->rows > 0) {
                    self->filled += chunk->rows;
                    self->lastRowid = chunk->lastRowid;
                    self->next();
                    return;
                }
                if (!chunk)
                    qWarning().noquote() << "Filling the stored pause seconds stopped:"
                                         << chunk.error().localizedDescription();
                self->promise.addResult(chunk ? SessionPauseTotalFill::Result(self->filled)
                                              : tl::unexpected(chunk.error()));
                self->promise.finish();
            },
            Qt::QueuedConnection);
    }
};

} // namespace

tl::expected<SessionPauseTotalFill::Chunk, StoreError>
SessionPauseTotalFill::fillChunk(Context& context, qint64 afterRowid, int limit)
{
    QList<Missing> rows;
    auto read = context.select(
        QStringLiteral(
            "SELECT rowid, startDate, endDate, meta FROM SessionTask WHERE pauseSecond IS NULL AND rowid > ? "
            "ORDER BY rowid LIMIT ?"),
        {afterRowid, limit}, [&](const QSqlQuery& row) {
            Missing missing;
            missing.rowid = row.value(0).toLongLong();
            missing.task.startDate = storedDate(row.value(1));
            missing.task.endDate = storedDate(row.value(2));
            if (const QVariant meta = row.value(3); !meta.isNull())
                missing.task.meta = meta.toByteArray();
            rows.append(missing);
        });
    if (!read)
        return tl::unexpected(read.error());
    // Decoded before the first write, so the chunk holds the write lock only for its updates.
    QList<double> totals;
    totals.reserve(rows.size());
    for (const Missing& row : rows)
        totals.append(row.task.storedPauseSecond());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Missing& row = rows[i];
        // Only a row as it was read: one that a writer changed since has its own value already.
        auto written = context.changeBound(
            SessionTask::entityName(),
            QStringLiteral(
                "UPDATE SessionTask SET pauseSecond = ? WHERE rowid = ? AND pauseSecond IS NULL AND "
                "startDate IS ? AND endDate IS ?"),
            [&](NativeStatement& statement) {
                statement.bindVariant(0, totals[i]);
                statement.bindVariant(1, row.rowid);
                statement.bindDate(2, row.task.startDate);
                statement.bindDate(3, row.task.endDate);
            });
        if (!written) {
            context.rollback();
            return tl::unexpected(written.error());
        }
    }
    if (auto saved = context.save(); !saved) {
        context.rollback();
        return tl::unexpected(saved.error());
    }
    // The fill's pages go into the store here, on the worker: left in the log, they would make the next
    // save past the log's limit copy them, and that save may be the GUI thread's. Passive: it waits for no
    // one, and a checkpoint that cannot run now changes nothing.
    if (!rows.isEmpty())
        (void)context.select(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"), {}, [](const QSqlQuery&) {});
    return Chunk{int(rows.size()), rows.isEmpty() ? afterRowid : rows.last().rowid};
}

QFuture<SessionPauseTotalFill::Result> SessionPauseTotalFill::run(StoreWorker& worker, int limit)
{
    auto fill = std::make_shared<FillRun>();
    fill->context = &worker.context();
    fill->limit = limit;
    fill->promise.start();
    QFuture<Result> future = fill->promise.future();
    fill->next();
    return future;
}

} // namespace kairu
