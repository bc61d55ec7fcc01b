#pragma once

#include "platform/defaults/DomainLockFile.h"
#include "platform/files/PrivateFile.h"

#include <QFuture>
#include <QHash>
#include <QMutex>
#include <QPromise>
#include <QString>
#include <QVariant>
#include <QWaitCondition>
#include <chrono>
#include <optional>
#include <sys/types.h>
#include <thread>
#include <time.h>
#include <vector>

namespace kairu {

// The one copy of a defaults domain in this process, shared by every UserDefaults over its file, and its
// background writer. What readers see is the file as last loaded, overlaid by the assignments being written
// and then by those still waiting; the writer folds the waiting ones into one write.
class DefaultsDomain
{
public:
    // A read-only domain never writes, locks, makes or moves anything: an unreadable file is left where it is
    // and read as empty.
    explicit DefaultsDomain(QString path, bool readOnly = false);
    // Writes what is still waiting, then stops the writer.
    ~DefaultsDomain();
    DefaultsDomain(const DefaultsDomain&) = delete;
    DefaultsDomain& operator=(const DefaultsDomain&) = delete;

    const QString& path() const { return m_path; }
    bool isReadOnly() const { return m_readOnly; }

    QVariant object(const QString& key);
    QVariantMap dictionary();
    // `stored` is already normalized; an invalid one removes the key.
    bool set(const QString& key, const QVariant& stored);
    bool flush();
    // The waiting assignments go without the write delay; a failed write's retry keeps its time.
    void startWrite();
    // Finishes, on the writer's thread, once every assignment made so far has been through a write that
    // ended; already finished when none is waiting.
    QFuture<void> written();
    void setWriteDelay(std::chrono::milliseconds delay);
    void setFaultHook(privatefile::FaultHook hook);

    // What identifies one version of the file; an atomic replace always changes the inode or the time.
    struct FileState
    {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec mtime{};

        bool sameFile(const FileState& other) const;
        static FileState of(const QString& path);
    };

private:
    struct Change
    {
        QVariant value; // invalid: the key is removed
        qint64 bytes = 0;
    };
    using Changes = QHash<QString, Change>;
    // The file as one load or write left it.
    struct Disk
    {
        QVariantMap values;
        std::optional<FileState> state; // nothing: not looked at yet
        bool unreadable = false;        // could not be read nor moved aside: never write over it
        qint64 bytes = 0;
    };
    struct WriteOutcome
    {
        enum class Kind { written, failed, dropped } kind = Kind::failed;
        QString error;
        std::optional<Disk> disk; // the file as the writer found or left it
        std::optional<quint64> generation;
    };
    struct Waiter
    {
        quint64 through = 0; // the last assignment it waits for
        QPromise<void> promise;
    };

    // With m_mutex held.
    void refreshLocked();
    void loadLocked(const FileState& state);
    bool moveUnreadableAsideLocked(const QString& why);
    const Change* overlayLocked(const QString& key) const;
    qint64 effectiveBytesLocked(const QString& key);
    qint64 diskEntryBytesLocked(const QString& key);
    void setDiskLocked(Disk disk);
    void recomputeProjectionLocked();
    void startWriterLocked();

    void writerLoop();
    WriteOutcome writeBatch(const Changes& batch, Disk base, const privatefile::FaultHook& fault);
    void publishLocked(WriteOutcome outcome, quint64 batchSequence);
    std::vector<Waiter> takeAnsweredWaitersLocked();

    const QString m_path;
    const bool m_readOnly;
    DomainLockFile m_lock;
    bool m_reportedUnreadable = false; // read-only: an unreadable file is logged once

    QMutex m_mutex;
    Disk m_disk;
    QHash<QString, qint64> m_diskEntryBytes; // filled as keys are overridden
    Changes m_inFlight;                      // being written
    Changes m_pending;                       // waiting for the next write
    qint64 m_projectedBytes = 0;             // the size of the domain with every change applied
    std::optional<quint64> m_seenGeneration;
    qint64 m_lastLookNs = 0;       // when the file was last looked at
    qint64 m_lastGenerationNs = 0; // when the generation number was last read

    QWaitCondition m_wake; // the writer: something to do
    QWaitCondition m_done; // flush(): a write ended
    std::thread m_writer;
    bool m_stopping = false;
    bool m_flushRequested = false;
    bool m_startRequested = false;
    std::chrono::milliseconds m_writeDelay{20};
    privatefile::FaultHook m_fault;
    std::chrono::steady_clock::time_point m_firstPendingAt;
    std::chrono::steady_clock::time_point m_retryAt;
    int m_failureStreak = 0;
    bool m_temporariesRemoved = false; // writer thread only
    quint64 m_assigned = 0;            // assignments taken so far
    quint64 m_written = 0;             // every assignment up to this one is written (or was dropped)
    quint64 m_attempted = 0;           // every assignment up to this one went through a write that ended
    std::vector<Waiter> m_waiters;     // by `through`, ascending
    quint64 m_failures = 0;            // writes that failed or dropped assignments
};

} // namespace kairu
