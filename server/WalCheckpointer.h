#pragma once

#include <QString>
#include <QThread>
#include <atomic>

struct sqlite3;

namespace kairu::server {

// Copies the write-ahead log into the database file on a thread of its own, through a connection of its own,
// so that no request waits for the copy and its two disk flushes. It takes over from SQLite's automatic
// checkpoint on `writer`: after a commit that leaves the log at `pages` pages or more, one passive checkpoint
// is asked for (never a second while one is under way). Passive: it never blocks the writer, and a checkpoint
// that could not copy everything is simply asked for again after the next commit.
class WalCheckpointer
{
public:
    static constexpr int defaultPages = 1000; // SQLite's own automatic checkpoint

    // Keeps SQLite's automatic checkpoint on `writer` when the thread's connection cannot be opened.
    WalCheckpointer(sqlite3* writer, QString path, int pages = defaultPages);
    // Waits for a checkpoint under way; the writer's connection goes back to the automatic checkpoint.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    bool isRunning() const { return m_connection != nullptr; }

private:
    static int committed(void* self, sqlite3* writer, const char* database, int pages);
    void checkpoint();

    sqlite3* m_writer;
    QString m_path;
    int m_pages;
    sqlite3* m_connection = nullptr;
    QThread m_thread;
    QObject* m_context = nullptr;
    std::atomic<bool> m_pending{false};
};

} // namespace kairu::server
