#include "server/WalCheckpointer.h"

#include "server/ServerLog.h"

#include <QMetaObject>
#include <sqlite3.h>

namespace kairu::server {

namespace {
// How long the checkpoint's connection waits for a lock before it gives up for this round.
constexpr int busyTimeoutMs = 5000;
} // namespace

WalCheckpointer::WalCheckpointer(sqlite3* writer, QString path, int pages)
    : m_writer(writer), m_path(std::move(path)), m_pages(pages)
{
    sqlite3* connection = nullptr;
    int opened = sqlite3_open_v2(m_path.toUtf8().constData(), &connection, SQLITE_OPEN_READWRITE, nullptr);
    // A connection learns that the file keeps a log when it first reads it; until then it has none to copy.
    if (opened == SQLITE_OK)
        opened = sqlite3_exec(connection, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (opened != SQLITE_OK) {
        qCWarning(lcServer).noquote() << "no background checkpoint:" << sqlite3_errstr(opened);
        sqlite3_close(connection);
        return;
    }
    sqlite3_busy_timeout(connection, busyTimeoutMs);
    // The writer's own checkpoint runs at most once more, should the thread lag far behind.
    sqlite3_wal_autocheckpoint(connection, 0);
    m_connection = connection;
    m_thread.setObjectName(QStringLiteral("kairu-server-checkpoint"));
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
    // Replaces the automatic checkpoint, which is itself a hook.
    sqlite3_wal_hook(m_writer, &WalCheckpointer::committed, this);
}

WalCheckpointer::~WalCheckpointer()
{
    if (!m_connection)
        return;
    sqlite3_wal_autocheckpoint(m_writer, defaultPages);
    m_thread.quit();
    m_thread.wait();
    sqlite3_close(m_connection);
}

int WalCheckpointer::committed(void* self, sqlite3*, const char*, int pages)
{
    auto* checkpointer = static_cast<WalCheckpointer*>(self);
    if (pages >= checkpointer->m_pages && !checkpointer->m_pending.exchange(true))
        QMetaObject::invokeMethod(
            checkpointer->m_context, [checkpointer] { checkpointer->checkpoint(); }, Qt::QueuedConnection);
    return SQLITE_OK;
}

void WalCheckpointer::checkpoint()
{
    const int done =
        sqlite3_wal_checkpoint_v2(m_connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (done != SQLITE_OK && done != SQLITE_BUSY)
        qCWarning(lcServer).noquote() << "checkpoint failed:" << sqlite3_errstr(done);
    m_pending = false;
}

} // namespace kairu::server
