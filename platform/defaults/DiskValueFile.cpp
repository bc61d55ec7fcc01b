/*
 * Keeps the latest bytes for a file in memory and writes them from a background thread. at() finds
 * or makes the shared instance for a path; store() puts bytes in m_pending and wakes writerLoop(),
 * which moves them to m_inFlight, writes them through replaceValueFile() with m_mutex released,
 * and then settles the waiting futures. Stores are numbered by m_stored, and comparing those
 * numbers with m_written tells flush() whether its stores have reached the disk.
 */
#include "platform/defaults/DiskValueFile.h"

#include "platform/defaults/TerminationFlush.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QPromise>
#include <QSet>
#include <algorithm>
#include <mutex>
#include <pthread.h>

Q_LOGGING_CATEGORY(lcDiskValueFile, "kairu.diskstorage")

namespace kairu {

namespace {

constexpr std::chrono::seconds kLongestValueFileRetry{60};

// The weak pointers leave lifetime to the users of a file. The cleaned set is separate because
// entries in files go away once expired, while a path is to be cleaned once per run.
struct ValueFileRegistry
{
    std::mutex mutex;
    QHash<QString, std::weak_ptr<DiskValueFile>> files;
    QSet<QString> cleaned; // paths whose leftovers were removed in this run
};

ValueFileRegistry& valueFileRegistry()
{
    static auto* registry = new ValueFileRegistry; // never destroyed: files still flush at exit
    return *registry;
}

// Replaces the file with `bytes`; present bytes that `readable` rejects are renamed aside first, so data
// another version wrote is never lost to a save.
tl::expected<void, QString> replaceValueFile(const QString& path, const QByteArray& bytes,
                                             const DiskValueFile::Readable& readable,
                                             const privatefile::FaultHook& fault)
{
    QFile present(path);
    if (present.exists()) {
        // A file that exists but cannot be opened stops the write, because its bytes could not be
        // checked before being replaced.
        if (!present.open(QIODevice::ReadOnly))
            return tl::unexpected(QStringLiteral("cannot read the present file: ") + present.errorString());
        const QByteArray old = present.readAll();
        present.close();
        // An empty readable skips the check, and the present bytes are then simply replaced.
        if (readable && !readable(old)) {
            const auto aside = privatefile::moveAside(path);
            if (!aside)
                return tl::unexpected(QStringLiteral("cannot move the unreadable file aside"));
            qCWarning(lcDiskValueFile).noquote()
                << "Stored value" << path << "could not be read; kept as" << *aside;
        }
    }
    return privatefile::write(path, bytes, fault);
}

} // namespace

std::shared_ptr<DiskValueFile> DiskValueFile::at(const QString& path)
{
    // The key is absolute and cleaned, so different spellings such as a/../b.json and b.json lead
    // to one instance.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    ValueFileRegistry& r = valueFileRegistry();
    std::lock_guard lock(r.mutex);
    if (auto existing = r.files.value(clean).lock())
        return existing;
    // Expired entries are dropped whenever a new file is made, which keeps the map from growing
    // with paths no longer in use.
    for (auto it = r.files.begin(); it != r.files.end();)
        it = it.value().expired() ? r.files.erase(it) : std::next(it);
    if (!r.cleaned.contains(clean)) {
        // One writer per file in this process, and only the app writes this file: what is there now was
        // left by a write that never finished.
        r.cleaned.insert(clean);
        if (const int removed = privatefile::removeTemporaries(clean); removed > 0)
            qCInfo(lcDiskValueFile).noquote()
                << "Removed" << removed << "unfinished writes left beside" << clean;
    }
    auto file = std::make_shared<DiskValueFile>(clean);
    r.files.insert(clean, file);
    return file;
}

DiskValueFile::DiskValueFile(QString path) : m_path(std::move(path)) {}

DiskValueFile::~DiskValueFile()
{
    {
        // Set under the mutex so the writer cannot miss it between its check and its wait. The
        // lock must be released before join(), since the writer needs it to finish.
        QMutexLocker locker(&m_mutex);
        m_stopping = true;
        m_wake.wakeAll();
    }
    if (m_writer.joinable())
        m_writer.join();
}

tl::expected<QByteArray, QString> DiskValueFile::load()
{
    {
        // Newest first: bytes stored during a write sit in m_pending, while m_inFlight holds older
        // ones.
        QMutexLocker locker(&m_mutex);
        if (m_pending)
            return *m_pending;
        if (m_inFlight)
            return *m_inFlight;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return tl::unexpected(file.errorString());
    return file.readAll();
}

QFuture<SaveResult> DiskValueFile::store(QByteArray bytes, Readable readable)
{
    auto promise = std::make_shared<QPromise<SaveResult>>();
    promise->start();
    QFuture<SaveResult> future = promise->future();
    QMutexLocker locker(&m_mutex);
    // The delay counts from the first waiting store, so a steady stream cannot postpone the write:
    // with 20 ms, stores at 0, 10 and 19 ms share one write due at 20. Later stores need no wake,
    // as the writer already knows that time.
    const bool wasIdle = !m_pending.has_value();
    if (wasIdle)
        m_firstPendingAt = std::chrono::steady_clock::now();
    m_pending = std::move(bytes);
    m_readable = std::move(readable);
    // Numbers start at 1, so m_written at 0 means that nothing has been written yet.
    m_waiters.push_back(Waiter{++m_stored, std::move(promise)});
    startWriterLocked();
    if (wasIdle)
        m_wake.wakeAll();
    return future;
}

bool DiskValueFile::flush()
{
    QMutexLocker locker(&m_mutex);
    // A write begun before this call took the disk and the fault hook as they were then; its outcome does not
    // answer this call, and a request made meanwhile would start a second such write at once.
    while (m_inFlight)
        m_done.wait(&m_mutex);
    const quint64 target = m_stored;
    const quint64 failuresBefore = m_failures;
    if (m_written >= target)
        return true;
    startWriterLocked();
    // Makes the writer skip both the write delay and the retry time after a failure.
    m_flushRequested = true;
    m_wake.wakeAll();
    while (m_written < target && m_failures == failuresBefore)
        m_done.wait(&m_mutex);
    return m_failures == failuresBefore;
}

bool DiskValueFile::flushAll()
{
    // Strong references are collected first and flushed after the registry lock is released, so
    // at() does not wait for the disk meanwhile.
    QList<std::shared_ptr<DiskValueFile>> open;
    {
        ValueFileRegistry& r = valueFileRegistry();
        std::lock_guard lock(r.mutex);
        for (const auto& weak : std::as_const(r.files))
            if (auto file = weak.lock())
                open.append(file);
    }
    bool all = true;
    // flush() stands left of && so that the remaining files are still flushed after one has
    // failed.
    for (const auto& file : open)
        all = file->flush() && all;
    return all;
}

void DiskValueFile::setWriteDelay(std::chrono::milliseconds delay)
{
    QMutexLocker locker(&m_mutex);
    m_writeDelay = delay;
    // Wakes a sleeping writer so that it works out the due time again with the new delay.
    m_wake.wakeAll();
}

void DiskValueFile::setFaultHook(privatefile::FaultHook hook)
{
    QMutexLocker locker(&m_mutex);
    m_fault = std::move(hook);
}

void DiskValueFile::startWriterLocked()
{
    if (m_writer.joinable())
        return;
    flushOnQuitAndTermination();
    m_writer = std::thread([this] {
        ::pthread_setname_np(::pthread_self(), "KairuValueFile");
        writerLoop();
    });
}

void DiskValueFile::writerLoop()
{
    using Clock = std::chrono::steady_clock;
    QMutexLocker locker(&m_mutex);
    bool failedWhileStopping = false;
    for (;;) {
        // After a failure during shutdown the loop ends even with bytes waiting; otherwise the
        // destructor could retry forever on a broken disk.
        if (!m_pending || failedWhileStopping) {
            if (m_stopping)
                break;
            m_wake.wait(&m_mutex);
            continue;
        }
        if (!m_stopping && !m_flushRequested) {
            const Clock::time_point due = std::max(m_firstPendingAt + m_writeDelay, m_retryAt);
            const Clock::time_point now = Clock::now();
            if (now < due) {
                // Rounded up, because a remainder of 0.4 ms cut to 0 would make the loop spin
                // until the due time.
                const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now);
                m_wake.wait(&m_mutex, QDeadlineTimer(wait.count()));
                continue;
            }
        }
        m_flushRequested = false;
        m_inFlight = std::exchange(m_pending, std::nullopt);
        // Taken under the same lock as the bytes. If stores 4 and 5 were folded and 6 arrives
        // during the write, success sets m_written to 5 and 6 keeps waiting.
        const quint64 sequence = m_stored;
        const QByteArray bytes = *m_inFlight;
        const Readable readable = m_readable;
        const privatefile::FaultHook fault = m_fault;
        locker.unlock();
        const auto written = replaceValueFile(m_path, bytes, readable, fault);
        locker.relock();
        if (written) {
            m_written = sequence;
            m_failureStreak = 0;
            m_retryAt = {};
            settleLocked(sequence, std::nullopt);
        } else {
            // Nothing is lost: the bytes wait again unless newer ones came meanwhile.
            if (!m_pending) {
                m_pending = m_inFlight;
                m_firstPendingAt = Clock::now();
            }
            ++m_failureStreak;
            // Waits 1, 2, 4, 8, 16 and 32 s; the seventh failure in a row would give 64 and is cut
            // to 60. The inner limit keeps the shift from overflowing.
            m_retryAt = Clock::now() + std::min(std::chrono::seconds(1 << std::min(m_failureStreak - 1, 6)),
                                                kLongestValueFileRetry);
            ++m_failures;
            failedWhileStopping = m_stopping;
            qCWarning(lcDiskValueFile).noquote() << "Cannot write" << m_path << ":" << written.error()
                                                 << "- the value stays in memory and is written again later";
            settleLocked(sequence, written.error());
        }
        // Cleared after the outcome is recorded but before the wake, because flush() waits for
        // this to be empty.
        m_inFlight.reset();
        m_done.wakeAll();
    }
    if (m_pending) {
        qCWarning(lcDiskValueFile).noquote()
            << "The value for" << m_path << "could not be written and is lost";
        settleLocked(m_stored, QStringLiteral("the value could not be written before the program ended"));
    }
}

void DiskValueFile::settleLocked(quint64 sequence, const std::optional<QString>& error)
{
    // Moves the waiters still to be served to the front and the settled ones to the back, where
    // they are finished and erased together.
    const auto settled = std::partition(m_waiters.begin(), m_waiters.end(), [sequence](const Waiter& waiter) {
        return waiter.sequence > sequence;
    });
    for (auto it = settled; it != m_waiters.end(); ++it) {
        if (error)
            it->promise->addResult(SaveResult(tl::unexpected(StorageError{*error})));
        else
            it->promise->addResult(SaveResult());
        it->promise->finish();
    }
    m_waiters.erase(settled, m_waiters.end());
}

} // namespace kairu
