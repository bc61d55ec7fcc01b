#pragma once

#include "platform/defaults/Repository.h"
#include "platform/files/PrivateFile.h"

#include <QByteArray>
#include <QFuture>
#include <QMutex>
#include <QString>
#include <QWaitCondition>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

template <typename T> class QPromise;

namespace kairu {

// One file of the on-disk value storage, shared by every storage over it in this process, and its
// background writer: a stored value is seen at once by readers in this process, and the file is replaced
// on a thread of its own (atomically and synced), so a save never waits for the disk. Values stored close
// together are folded into one write. A failed write keeps the value in memory and is tried again, after 1
// s and then longer, up to a minute; it is reported through the futures of the saves it carried and by
// flush(). Pending values are written when the last user goes, when the application quits, at exit and on
// the signals that end the process (see TerminationFlush.h).
class DiskValueFile
{
public:
    // Whether bytes already in the file may be replaced; bytes that fail it are renamed aside first.
    using Readable = std::function<bool(const QByteArray&)>;

    // The one instance for `path` in this process. The first one made for a path in a run removes what an
    // interrupted write left beside the file.
    static std::shared_ptr<DiskValueFile> at(const QString& path);
    explicit DiskValueFile(QString path);
    // Writes what is still waiting, then stops the writer.
    ~DiskValueFile();
    DiskValueFile(const DiskValueFile&) = delete;
    DiskValueFile& operator=(const DiskValueFile&) = delete;

    const QString& path() const { return m_path; }

    // The bytes last stored in this process when they are not written yet, else the file's.
    tl::expected<QByteArray, QString> load();
    // Takes `bytes` as the file's next content. The future ends once they (or bytes stored after them) are
    // on the disk, or with the error of the first write of them that failed.
    QFuture<SaveResult> store(QByteArray bytes, Readable readable);
    // Writes what was stored so far and waits for it. False when a write failed meanwhile (the bytes stay
    // waiting for the next try).
    bool flush();
    // flush() of every file open in this process.
    static bool flushAll();

    // How long the writer waits after a store for more to fold into the same write (default 20 ms).
    void setWriteDelay(std::chrono::milliseconds delay);
    // Asked before each step of a write of this file (tests fail chosen steps).
    void setFaultHook(privatefile::FaultHook hook);

private:
    struct Waiter
    {
        quint64 sequence;
        std::shared_ptr<QPromise<SaveResult>> promise;
    };

    void startWriterLocked();
    void writerLoop();
    // Settles the waiters of stores up to `sequence`: done, or failed with `error`.
    void settleLocked(quint64 sequence, const std::optional<QString>& error);

    const QString m_path;
    QMutex m_mutex;
    QWaitCondition m_wake; // the writer: something to do
    QWaitCondition m_done; // flush(): a write ended
    std::thread m_writer;
    bool m_stopping = false;
    bool m_flushRequested = false;

    std::optional<QByteArray> m_pending;  // waiting for the next write
    std::optional<QByteArray> m_inFlight; // being written
    Readable m_readable;
    std::vector<Waiter> m_waiters;
    quint64 m_stored = 0;   // stores taken so far
    quint64 m_written = 0;  // every store up to this one is on the disk
    quint64 m_failures = 0; // writes that failed
    int m_failureStreak = 0;
    std::chrono::milliseconds m_writeDelay{20};
    std::chrono::steady_clock::time_point m_firstPendingAt;
    std::chrono::steady_clock::time_point m_retryAt;
    privatefile::FaultHook m_fault;
};

} // namespace kairu
