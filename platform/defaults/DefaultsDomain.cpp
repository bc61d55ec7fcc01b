/*
 * Keeps a settings file's values in memory, answers reads from that copy and writes changes back
 * from a background thread. An assignment enters m_pending, moves to m_inFlight when the writer
 * takes a batch, and becomes part of m_disk once written; a read takes the newest layer that has
 * the key. m_mutex guards this state, and the writer releases it during file work. A lock file
 * serialises the writers of several processes, and its generation number tells the others to look
 * at the file again.
 */
#include "platform/defaults/DefaultsDomain.h"

#include "platform/defaults/DefaultsFileFormat.h"
#include "platform/defaults/TerminationFlush.h"

#include <QFile>
#include <QLoggingCategory>
#include <algorithm>
#include <iterator>
#include <pthread.h>
#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcDefaults, "kairu.defaults")

namespace kairu {

namespace {

// A file changed by something other than a domain's writer is still noticed after this long.
constexpr qint64 kLookAtFileAtLeastEveryNs = 1'000'000'000;
// Reads close together (a view painting reads many preferences) share one look at the generation number, a
// system call; another process's write is seen by every read that starts this long after it.
constexpr qint64 kGenerationHoldsForNs = 100'000;
// Caps the doubling pause after failed writes: 1, 2, 4, 8, 16, 32, then 60 seconds.
constexpr std::chrono::seconds kLongestRetryDelay{60};

qint64 monotonicNs()
{
    // Monotonic, because a wall clock set back would make the cached copy look fresh for longer
    // than the limits above.
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

tl::expected<QVariantMap, QString> readDomainFile(const QString& path, const DefaultsDomain::FileState& state)
{
    if (state.size > defaultsfile::kLargestDomainBytes)
        return tl::unexpected(QStringLiteral("the file is too large"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tl::unexpected(file.errorString());
    return defaultsfile::parse(file.readAll());
}

} // namespace

bool DefaultsDomain::FileState::sameFile(const FileState& other) const
{
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           mtime.tv_sec == other.mtime.tv_sec && mtime.tv_nsec == other.mtime.tv_nsec;
}

DefaultsDomain::FileState DefaultsDomain::FileState::of(const QString& path)
{
    FileState state;
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        state.exists = true;
        state.device = info.st_dev;
        state.inode = info.st_ino;
        state.size = info.st_size;
        state.mtime = info.st_mtim;
    }
    return state;
}

DefaultsDomain::DefaultsDomain(QString path, bool readOnly)
    : m_path(std::move(path)), m_readOnly(readOnly), m_lock(m_path + QStringLiteral(".lock"), readOnly)
{
    // m_disk.state stays empty here, which makes the first read or assignment load the file. The
    // byte count starts at that of an empty domain, the base for the size check in set().
    m_disk.bytes = defaultsfile::emptyDomainBytes();
    m_projectedBytes = m_disk.bytes;
}

// Stopping makes the writer skip the write delay and the retry pause, so waiting assignments are
// attempted at once. The mutex is released before the join because the writer needs it to finish.
DefaultsDomain::~DefaultsDomain()
{
    {
        QMutexLocker locker(&m_mutex);
        m_stopping = true;
        m_wake.wakeAll();
    }
    if (m_writer.joinable())
        m_writer.join();
}

// ---- reading

void DefaultsDomain::refreshLocked()
{
    // Cheapest test first: the copy holds for 100 µs without a look, then for as long as the
    // generation number is unchanged and the last look at the file is under a second old.
    // Otherwise the file is examined, and loaded again if it differs.
    const qint64 nowNs = monotonicNs();
    if (m_disk.state && nowNs - m_lastGenerationNs < kGenerationHoldsForNs)
        return;
    m_lastGenerationNs = nowNs;
    const std::optional<quint64> generation = m_lock.generation();
    if (m_disk.state && generation && generation == m_seenGeneration &&
        nowNs - m_lastLookNs < kLookAtFileAtLeastEveryNs)
        return;
    // Taken before looking at the file: a write that lands meanwhile moves it again, and the next read
    // reloads. No usable number (a missing, emptied or foreign lock file) means "look at the file".
    m_seenGeneration = generation;
    m_lastLookNs = nowNs;
    const FileState now = FileState::of(m_path);
    if (m_disk.state && m_disk.state->sameFile(now))
        return;
    loadLocked(now);
}

void DefaultsDomain::loadLocked(const FileState& state)
{
    Disk disk;
    disk.state = state;
    disk.bytes = defaultsfile::emptyDomainBytes();
    if (state.exists) {
        auto read = readDomainFile(m_path, state);
        if (read) {
            disk.values = std::move(*read);
            disk.bytes = state.size;
        } else if (m_readOnly) {
            // The app that owns the file deals with it; until then there is nothing to read.
            if (!std::exchange(m_reportedUnreadable, true))
                qCWarning(lcDefaults).noquote()
                    << "Settings file" << m_path << "cannot be read (" + read.error() + "); read as empty";
            setDiskLocked(disk);
            m_disk.unreadable = true;
            return;
        } else {
            // Set before the move, which compares the file in place with m_disk.state to tell
            // whether a writer replaced it.
            setDiskLocked(disk);
            if (!moveUnreadableAsideLocked(read.error()))
                m_disk.unreadable = true;
            return;
        }
    }
    setDiskLocked(std::move(disk));
}

// Moves the unreadable file aside under the write lock, unless a writer replaced it meanwhile. Returns false
// when the file is still in place, so that no write replaces it.
bool DefaultsDomain::moveUnreadableAsideLocked(const QString& why)
{
    // The hold ends with the inner block, before loadLocked runs, since that can come back into
    // this function and ask for the lock again.
    std::optional<FileState> replaced;
    {
        auto held = m_lock.lock(false);
        const FileState now = FileState::of(m_path);
        if (!m_disk.state || !now.sameFile(*m_disk.state)) {
            replaced = now;
        } else if (const std::optional<QString> aside = privatefile::moveAside(m_path)) {
            qCWarning(lcDefaults).noquote()
                << "Settings file" << m_path << "cannot be read (" + why + "); kept as" << *aside
                << "and starting empty";
            m_disk.state = FileState::of(m_path);
            if (held) // other processes drop their copy of the unreadable file too
                m_seenGeneration = held->bump();
            return true;
        } else {
            qCWarning(lcDefaults).noquote() << "Settings file" << m_path << "cannot be read (" + why
                                            << ") nor moved aside; it is left untouched and not written";
            return false;
        }
    }
    loadLocked(*replaced); // a writer replaced the file meanwhile: read the new one instead
    return !m_disk.unreadable;
}

const DefaultsDomain::Change* DefaultsDomain::overlayLocked(const QString& key) const
{
    if (auto it = m_pending.constFind(key); it != m_pending.constEnd())
        return &it.value();
    if (auto it = m_inFlight.constFind(key); it != m_inFlight.constEnd())
        return &it.value();
    return nullptr;
}

qint64 DefaultsDomain::diskEntryBytesLocked(const QString& key)
{
    if (!m_disk.values.contains(key))
        return 0;
    auto it = m_diskEntryBytes.find(key);
    if (it == m_diskEntryBytes.end())
        it = m_diskEntryBytes.insert(key, defaultsfile::entryBytes(key, m_disk.values.value(key)));
    return it.value();
}

qint64 DefaultsDomain::effectiveBytesLocked(const QString& key)
{
    if (const Change* change = overlayLocked(key))
        return change->bytes;
    return diskEntryBytesLocked(key);
}

void DefaultsDomain::setDiskLocked(Disk disk)
{
    m_disk = std::move(disk);
    m_diskEntryBytes.clear();
    recomputeProjectionLocked();
}

void DefaultsDomain::recomputeProjectionLocked()
{
    // The size the file would have with the waiting changes applied. With 1000 bytes on disk, 40
    // of them for key a, a pending a of 70 gives 1030; an in-flight a of 50 is skipped, because
    // the pending one replaces it and the 40 must be subtracted once.
    m_projectedBytes = m_disk.bytes;
    auto account = [this](const Changes& changes, const Changes* over) {
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (!over || !over->contains(it.key()))
                m_projectedBytes += it.value().bytes - diskEntryBytesLocked(it.key());
        }
    };
    account(m_pending, nullptr);
    account(m_inFlight, &m_pending);
}

QVariant DefaultsDomain::object(const QString& key)
{
    QMutexLocker locker(&m_mutex);
    refreshLocked();
    if (const Change* change = overlayLocked(key))
        return change->value;
    return m_disk.values.value(key);
}

QVariantMap DefaultsDomain::dictionary()
{
    QMutexLocker locker(&m_mutex);
    refreshLocked();
    QVariantMap values = m_disk.values;
    for (const Changes* changes : {&m_inFlight, &m_pending}) {
        for (auto it = changes->begin(); it != changes->end(); ++it) {
            if (it.value().value.isValid())
                values.insert(it.key(), it.value().value);
            else
                values.remove(it.key());
        }
    }
    return values;
}

// ---- writing

bool DefaultsDomain::set(const QString& key, const QVariant& stored)
{
    if (m_readOnly) {
        qCWarning(lcDefaults).noquote() << "Refused to store" << key << "in" << m_path << ": read-only";
        return false;
    }
    QMutexLocker locker(&m_mutex);
    refreshLocked();
    if (m_disk.unreadable) {
        // Still in place because it could not be moved aside: writing would lose it.
        qCWarning(lcDefaults).noquote()
            << "Refused to store" << key << "in" << m_path << ": the file cannot be read nor moved aside";
        return false;
    }
    const bool removing = !stored.isValid();
    const Change* current = overlayLocked(key);
    if (removing && (current ? !current->value.isValid() : !m_disk.values.contains(key)))
        return true;
    const qint64 bytes = removing ? 0 : defaultsfile::entryBytes(key, stored);
    // What the key takes now is replaced by what it will take: at 1030 projected, changing a from
    // 70 to 20 gives 980. A removal passes even above the limit, as it cannot grow the file.
    const qint64 projected = m_projectedBytes - effectiveBytesLocked(key) + bytes;
    if (!removing && projected > defaultsfile::kLargestDomainBytes) {
        qCWarning(lcDefaults).noquote()
            << "Refused to store" << key << "in" << m_path << ": the settings would take" << projected
            << "bytes, more than the" << defaultsfile::kLargestDomainBytes << "a reader accepts";
        return false;
    }
    // Tested before anything is recorded, so a refusal leaves the pending changes and the
    // projection as they were.
    if (!m_lock.ensureOpen()) {
        qCWarning(lcDefaults).noquote() << "Cannot write" << m_path << ": its lock file cannot be opened";
        return false;
    }
    m_projectedBytes = projected;
    const bool wasIdle = m_pending.isEmpty();
    // The write delay runs from the first change of a batch, not the last, so a steady stream of
    // assignments cannot put the write off for ever.
    if (wasIdle)
        m_firstPendingAt = std::chrono::steady_clock::now();
    m_pending.insert(key, Change{stored, bytes});
    ++m_assigned;
    startWriterLocked();
    if (wasIdle)
        m_wake.wakeAll();
    return true;
}

bool DefaultsDomain::flush()
{
    QMutexLocker locker(&m_mutex);
    // A write begun before this call took the disk and the fault hook as they were then; its outcome does not
    // answer this call, and a request made meanwhile would start a second such write at once.
    while (!m_inFlight.isEmpty())
        m_done.wait(&m_mutex);
    // With nothing in flight, m_written below the target means that changes are pending. The
    // request makes the writer skip the write delay and the retry pause. The wait ends when the
    // target is written or a failure is counted, a dropped batch included, which gives false.
    const quint64 target = m_assigned;
    const quint64 failuresBefore = m_failures;
    if (m_written >= target)
        return true;
    startWriterLocked();
    m_flushRequested = true;
    m_wake.wakeAll();
    while (m_written < target && m_failures == failuresBefore)
        m_done.wait(&m_mutex);
    return m_failures == failuresBefore;
}

void DefaultsDomain::startWrite()
{
    QMutexLocker locker(&m_mutex);
    // Skips the write delay but, unlike flush(), respects the pause after a failure and does not
    // wait for the result.
    if (m_pending.isEmpty() || m_startRequested)
        return;
    m_startRequested = true;
    m_wake.wakeAll();
}

QFuture<void> DefaultsDomain::written()
{
    QMutexLocker locker(&m_mutex);
    // The future finishes once an attempt has covered the assignments made so far, whether it
    // succeeded or not.
    const quint64 target = m_assigned;
    if (m_attempted >= target)
        return QtFuture::makeReadyFuture();
    Waiter waiter{target, QPromise<void>()};
    waiter.promise.start();
    QFuture<void> future = waiter.promise.future();
    m_waiters.push_back(std::move(waiter));
    return future;
}

void DefaultsDomain::setWriteDelay(std::chrono::milliseconds delay)
{
    QMutexLocker locker(&m_mutex);
    m_writeDelay = delay;
    m_wake.wakeAll();
}

void DefaultsDomain::setFaultHook(privatefile::FaultHook hook)
{
    QMutexLocker locker(&m_mutex);
    m_fault = std::move(hook);
}

void DefaultsDomain::startWriterLocked()
{
    // The thread stays joinable until the destructor joins it, so a domain has at most one writer,
    // and one that is merely read has none.
    if (m_writer.joinable())
        return;
    flushOnQuitAndTermination();
    m_writer = std::thread([this] {
        ::pthread_setname_np(::pthread_self(), "KairuDefaults");
        writerLoop();
    });
}

void DefaultsDomain::writerLoop()
{
    using Clock = std::chrono::steady_clock;
    QMutexLocker locker(&m_mutex);
    bool failedWhileStopping = false;
    for (;;) {
        // Stopping with nothing pending, or after a failure, ends the loop; without the second
        // exit an unwritable file would keep the destructor waiting for ever.
        if (m_pending.isEmpty() || failedWhileStopping) {
            if (m_stopping)
                break;
            m_wake.wait(&m_mutex);
            continue;
        }
        if (!m_stopping && !m_flushRequested) {
            // With the first change at 0 ms, a delay of 500 ms and a retry time of 1 s, the write
            // is due at 1 s.
            const Clock::time_point due =
                m_startRequested ? m_retryAt : std::max(m_firstPendingAt + m_writeDelay, m_retryAt);
            const Clock::time_point now = Clock::now();
            if (now < due) {
                // Rounded up: 0.4 ms left becomes 1 ms, where 0 would return at once and keep the
                // loop spinning until the due time.
                const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now);
                m_wake.wait(&m_mutex, QDeadlineTimer(wait.count()));
                continue;
            }
        }
        m_flushRequested = false;
        m_startRequested = false;
        // The batch moves to m_inFlight, where reads still find it while the mutex is free. The
        // sequence number marks the last assignment it covers; later ones go to the emptied
        // m_pending.
        m_inFlight = std::exchange(m_pending, {});
        const quint64 batchSequence = m_assigned;
        const Changes batch = m_inFlight;
        const Disk base = m_disk;
        const privatefile::FaultHook fault = m_fault;
        locker.unlock();
        WriteOutcome outcome = writeBatch(batch, base, fault);
        locker.relock();
        failedWhileStopping = m_stopping && outcome.kind == WriteOutcome::Kind::failed;
        publishLocked(std::move(outcome), batchSequence);
        m_done.wakeAll();
        if (std::vector<Waiter> answered = takeAnsweredWaitersLocked(); !answered.empty()) {
            // Unlocked: a continuation may run right here and read the domain.
            locker.unlock();
            for (Waiter& waiter : answered)
                waiter.promise.finish();
            answered.clear();
            locker.relock();
        }
    }
    if (!m_pending.isEmpty()) {
        qCWarning(lcDefaults).noquote()
            << m_pending.size() << "settings assignments to" << m_path << "could not be written and are lost";
    }
}

// Runs on the writer thread without m_mutex, on copies of the batch and the disk state. It holds
// the lock file from comparing the file to raising the generation number, so that another process
// using the lock cannot write in between and lose its keys. The result goes back to
// publishLocked() in the outcome.
DefaultsDomain::WriteOutcome DefaultsDomain::writeBatch(const Changes& batch, Disk base,
                                                        const privatefile::FaultHook& fault)
{
    WriteOutcome outcome;
    auto held = m_lock.lock(true, fault);
    if (!held) {
        outcome.error = held.error();
        return outcome;
    }
    if (!m_temporariesRemoved) {
        // With the lock held no other writer is under way: temporaries beside the file are what a process
        // ended in the middle of a write left.
        m_temporariesRemoved = true;
        if (const int removed = privatefile::removeTemporaries(m_path); removed > 0)
            qCInfo(lcDefaults).noquote() << "Removed" << removed << "unfinished writes left beside" << m_path;
    }
    // Another process may have written since our copy was loaded: apply our changes to what is there now,
    // so that its keys are kept.
    const FileState found = FileState::of(m_path);
    // The copy serves as the base only if the file is still the one it came from. An unreadable
    // file is tried again, as it may be readable or movable by now.
    if (!base.state || !found.sameFile(*base.state) || base.unreadable) {
        base = Disk{{}, found, false, defaultsfile::emptyDomainBytes()};
        if (found.exists) {
            auto read = readDomainFile(m_path, found);
            if (read) {
                base.values = std::move(*read);
                base.bytes = found.size;
            } else if (const auto aside = privatefile::moveAside(m_path)) {
                qCWarning(lcDefaults).noquote()
                    << "Settings file" << m_path << "cannot be read (" << read.error() + "); kept as"
                    << *aside << "and starting empty";
                base.state = FileState::of(m_path);
            } else {
                base.unreadable = true;
                outcome.disk = base;
                outcome.error =
                    QStringLiteral("the file cannot be read (%1) nor moved aside").arg(read.error());
                return outcome;
            }
        }
        // Handed back even if the write below fails, so that reads see the other process's values.
        outcome.disk = base;
    }
    QVariantMap values = base.values;
    for (auto it = batch.begin(); it != batch.end(); ++it) {
        if (it.value().value.isValid())
            values.insert(it.key(), it.value().value);
        else
            values.remove(it.key());
    }
    const QByteArray bytes = defaultsfile::serialize(values);
    if (bytes.size() > defaultsfile::kLargestDomainBytes) {
        // Only when another process grew the domain meanwhile; the file stays as that process left it.
        outcome.kind = WriteOutcome::Kind::dropped;
        outcome.error = QStringLiteral("with the settings of another process it would take %1 bytes, more "
                                       "than a reader accepts; these assignments are dropped")
                            .arg(bytes.size());
        return outcome;
    }
    if (auto written = privatefile::write(m_path, bytes, fault); !written) {
        outcome.error = written.error();
        return outcome;
    }
    outcome.kind = WriteOutcome::Kind::written;
    // The state is taken while the lock is held, so the next look recognises this file as the one
    // just written. Then the number is raised: a process that sees it finds the new content.
    outcome.disk = Disk{std::move(values), FileState::of(m_path), false, bytes.size()};
    outcome.generation = held->bump();
    return outcome;
}

void DefaultsDomain::publishLocked(WriteOutcome outcome, quint64 batchSequence)
{
    using Clock = std::chrono::steady_clock;
    if (outcome.kind == WriteOutcome::Kind::failed) {
        // Nothing is lost: the batch waits again, under anything assigned since.
        for (auto it = m_inFlight.begin(); it != m_inFlight.end(); ++it) {
            if (!m_pending.contains(it.key()))
                m_pending.insert(it.key(), it.value());
        }
        if (!m_pending.isEmpty() && m_firstPendingAt == Clock::time_point())
            m_firstPendingAt = Clock::now();
        ++m_failureStreak;
        // The exponent stops at 6, which keeps the shift in range for long streaks; 1 << 6 is 64
        // and is cut to 60 seconds.
        m_retryAt = Clock::now() +
                    std::min(std::chrono::seconds(1 << std::min(m_failureStreak - 1, 6)), kLongestRetryDelay);
        ++m_failures;
        qCWarning(lcDefaults).noquote() << "Cannot write" << m_path << ":" << outcome.error
                                        << "- the settings stay in memory and are written again later";
    } else {
        // A dropped batch counts as written so that it is not tried again, yet m_failures grows so
        // that a waiting flush() returns false.
        m_written = batchSequence;
        m_failureStreak = 0;
        m_retryAt = {};
        if (outcome.kind == WriteOutcome::Kind::dropped) {
            ++m_failures;
            qCWarning(lcDefaults).noquote() << "Cannot write" << m_path << ":" << outcome.error;
        }
    }
    m_attempted = batchSequence;
    // Emptied before the projection is computed below; otherwise a dropped batch would still be
    // counted.
    m_inFlight.clear();
    if (m_pending.isEmpty())
        m_firstPendingAt = {};
    if (outcome.generation) {
        // The domain's own raise is recorded as seen, and the file as just looked at, so the next
        // read need not examine it again.
        m_seenGeneration = outcome.generation;
        m_lastLookNs = monotonicNs();
    }
    if (outcome.disk)
        setDiskLocked(std::move(*outcome.disk));
    else
        recomputeProjectionLocked();
}

std::vector<DefaultsDomain::Waiter> DefaultsDomain::takeAnsweredWaitersLocked()
{
    // Waiters join with the current m_assigned, which never falls, so the list is ordered by it
    // and the answered ones form a prefix.
    const auto unanswered = std::find_if(m_waiters.begin(), m_waiters.end(), [this](const Waiter& waiter) {
        return waiter.through > m_attempted;
    });
    std::vector<Waiter> answered(std::make_move_iterator(m_waiters.begin()),
                                 std::make_move_iterator(unanswered));
    m_waiters.erase(m_waiters.begin(), unanswered);
    return answered;
}

} // namespace kairu
