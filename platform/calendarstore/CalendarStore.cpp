/*
 * Answers calendar queries from a snapshot in memory and leaves reading and writing files to a
 * worker on its own thread. A change is checked, handed to the worker and shown at once, events
 * through `m_local` and calendars through a changed copy of the snapshot. The worker's answer
 * comes back through `m_answers`; a failure takes the local change back and asks for a scan. A
 * folder change or a wider query also leads to requestScan(), and onScanned() swaps the new
 * snapshot in and drops the local changes it covers.
 */
#include "platform/calendarstore/CalendarStore.h"

#include "platform/calendarstore/IcsWriter.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPromise>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>
#include <unistd.h>
#include <utility>

namespace kairu {

namespace {

// The bare error converts to whichever result type the calling method returns, so one helper
// serves them all.
tl::unexpected<CalendarStoreError> refused(const QString& message)
{
    return tl::unexpected(CalendarStoreError{message});
}

// A new event's file: its UID when that is a plain name, else a digest of it, so no UID reaches outside its
// calendar or becomes a hidden file.
QString fileNameFor(const QString& uid)
{
    // The name depends on the UID alone, which eventWithUid() relies on. Up to 201 characters pass
    // as they are; `team/1` has a slash and gets a digest.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]{0,200}$"));
    if (plain.match(uid).hasMatch())
        return uid + QStringLiteral(".ics");
    return QString::fromLatin1(QCryptographicHash::hash(uid.toUtf8(), QCryptographicHash::Sha256).toHex()) +
           QStringLiteral(".ics");
}

// How long one turn of the GUI thread runs the worker's answers (and their callers' continuations), like the
// re-sync's slices that hand the writes over.
constexpr qint64 answerTurnNs = 2'000'000;
// How long one turn takes local changes out once a snapshot has read them.
constexpr qint64 releaseTurnNs = 1'000'000;
// How long one turn frees local changes let go of: the allocator sorts out what one turn freed at its next
// large allocation, so a turn frees little.
constexpr qint64 freeTurnNs = 500'000;

} // namespace

CalendarStore::CalendarStore(std::shared_ptr<UserDefaults> defaults, const Clock& clock, QObject* parent)
    : QObject(parent), m_defaults(std::move(defaults)), m_worker(new CalendarStoreWorker),
      m_answers(answerTurnNs), m_snapshot(std::make_shared<CalendarSnapshot>())
{
    // Occurrences are read from one year back to two years ahead; events() widens this when asked
    // for more.
    const QDateTime now = clock.now();
    m_windowStart = now.addYears(-1);
    m_windowEnd = now.addYears(2);
    m_thread.setObjectName(QStringLiteral("calendar store"));
    m_worker->moveToThread(&m_thread);
    // In line with the write answers around it, as the worker made them.
    connect(
        m_worker, &CalendarStoreWorker::scanned, this,
        [this](std::shared_ptr<const CalendarSnapshot> snapshot, bool changed) {
            // Runs on the worker's thread because of the direct connection, so it does nothing but
            // push, which any thread may do. A queued connection would go round the queue, and a
            // snapshot could overtake a write answer.
            m_answers.push([this, snapshot = std::move(snapshot), changed] { onScanned(snapshot, changed); });
        },
        Qt::DirectConnection);
    // Writers replace files by rename, which the folders' watches see.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &CalendarStore::folderChanged);
    m_defaultsFolder = QFileInfo(m_defaults->filePath()).absolutePath();
    m_thread.start();
    // Set before reload() so that it finds no change of status and emits nothing while the object
    // is still being built.
    m_lastStatus = status();
    reload();
}

CalendarStore::~CalendarStore()
{
    // Writes still on their way to the worker are dropped while the store can take their answers; dropped
    // with the object itself, their callers' continuations would find it gone.
    QCoreApplication::removePostedEvents(this);
    // The thread has to be at rest before the next two steps: clear() expects that nothing pushes
    // any more, and the worker is deleted from this thread. wait() lets a job that is running
    // finish.
    m_thread.quit();
    m_thread.wait();
    m_answers.clear();
    delete m_worker;
}

QString CalendarStore::proposedFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/calendars");
}

QString CalendarStore::folder() const
{
    // Read from the defaults at each call, so a folder chosen elsewhere is seen here before
    // reload() has noted it in `m_root`.
    return m_defaults->stringForKey(folderKey()).value_or(QString());
}

CalendarAuthorizationStatus CalendarStore::status() const
{
    const QString path = folder();
    if (path.isEmpty())
        return CalendarAuthorizationStatus::notDetermined;
    const QFileInfo info(path);
    // A folder needs the execute permission to be entered. A folder that is set but missing counts
    // as denied, not as undetermined.
    return info.isDir() && info.isReadable() && info.isExecutable() ? CalendarAuthorizationStatus::fullAccess
                                                                    : CalendarAuthorizationStatus::denied;
}

QString CalendarStore::sourceFolder(const QString& sourceIdentifier) const
{
    // The source named like the calendar folder is the folder itself.
    const bool rootSource = QFileInfo(folder()).fileName() == sourceIdentifier &&
                            !QFileInfo(folder() + u'/' + sourceIdentifier).isDir();
    return rootSource ? QString() : sourceIdentifier;
}

bool CalendarStore::allowsNewCalendars(const QString& sourceIdentifier) const
{
    const QList<StoreSource> all = sources();
    const bool known = std::any_of(all.begin(), all.end(), [&](const StoreSource& source) {
        return source.sourceIdentifier == sourceIdentifier;
    });
    if (!known)
        return false;
    const QString parent = sourceFolder(sourceIdentifier);
    const QString path = parent.isEmpty() ? folder() : folder() + u'/' + parent;
    // Making a folder inside another needs both permissions, to write in it and to enter it.
    return ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
}

bool CalendarStore::readable() const
{
    // Looks at the folder itself, so the queries go empty as soon as it is gone, even while the
    // snapshot still holds what was read earlier.
    return status() == CalendarAuthorizationStatus::fullAccess;
}

QList<StoreSource> CalendarStore::sources() const
{
    return readable() ? m_snapshot->sources : QList<StoreSource>{};
}

QList<StoreCalendar> CalendarStore::calendars() const
{
    return readable() ? m_snapshot->calendars : QList<StoreCalendar>{};
}

std::optional<StoreCalendar> CalendarStore::calendar(const QString& calendarIdentifier) const
{
    for (const StoreCalendar& calendar : calendars())
        if (calendar.calendarIdentifier == calendarIdentifier)
            return calendar;
    return std::nullopt;
}

std::optional<StoreEvent> CalendarStore::event(const QString& eventIdentifier) const
{
    if (!readable())
        return std::nullopt;
    if (const IndexedEvent* found = findEvent(eventIdentifier).event)
        return found->event;
    return std::nullopt;
}

std::optional<StoreEvent> CalendarStore::eventWithUid(const QString& calendarIdentifier,
                                                      const QString& uid) const
{
    // The identifier is worked out, not searched for: it supposes the file name that fileNameFor()
    // gives and no occurrence. An event kept in a file of another name is not found this way.
    return event(storeEventIdentifier(calendarIdentifier, fileNameFor(uid), uid, {}));
}

QList<StoreEvent> CalendarStore::eventsMarked(const QString& uid, const QString& sessionId)
{
    // Asks for exactly the present window, so the query cannot widen it and set off a scan.
    QList<StoreEvent> found = events(EventPredicate{m_windowStart, m_windowEnd, {}});
    found.removeIf([&](const StoreEvent& e) {
        // An empty session matches nothing; otherwise all events without a session would be
        // returned.
        return e.uid != uid && (sessionId.isEmpty() || e.sessionId != sessionId);
    });
    return found;
}

CalendarStore::Found CalendarStore::findEvent(const QString& eventIdentifier) const
{
    // Local changes come first, as they are newer than the snapshot. The pointers returned lead
    // into one or the other and must not be used after either is replaced.
    if (const IndexedEvent* local = m_local.find(eventIdentifier))
        return {local, m_local.events(local->file)};
    const CalendarSnapshot::Entry* entry = m_snapshot->findEntry(eventIdentifier);
    // A file changed here holds what it holds now, whatever the snapshot read.
    if (!entry || m_local.contains(entry->event->file))
        return {};
    return {entry->event, entry->file};
}

QList<StoreEvent> CalendarStore::events(const EventPredicate& predicate)
{
    if (!readable())
        return {};
    // The window only grows. This call still answers from what is loaded; the occurrences of the
    // added time come with a later snapshot, announced by changed().
    if (predicate.start.isValid() && predicate.end.isValid() &&
        (predicate.start < m_windowStart || predicate.end > m_windowEnd)) {
        m_windowStart = std::min(m_windowStart, predicate.start);
        m_windowEnd = std::max(m_windowEnd, predicate.end);
        requestScan();
    }
    QList<StoreEvent> found;
    // Without local changes the snapshot's order is already the answer.
    if (m_local.isEmpty()) {
        for (const IndexedEvent* e : m_snapshot->matching(predicate))
            found.append(e->event);
        return found;
    }
    // Files changed here are left out of the snapshot's part, or an edited event would appear in
    // both its old and its new form. `first()` is fine because the file holds at least the event
    // just matched.
    const std::vector<const IndexedEvent*> read = m_snapshot->matching(
        predicate, [this](const QList<IndexedEvent>& file) { return m_local.contains(file.first().file); });
    const std::vector<const IndexedEvent*> changed = m_local.matching(predicate);
    found.reserve(qsizetype(read.size() + changed.size()));
    auto a = read.begin();
    auto b = changed.begin();
    while (a != read.end() || b != changed.end()) {
        // Merges two sorted lists and takes from the snapshot on a tie. With starts 10 and 30 read
        // and 20 changed, the result is 10, 20, 30.
        const bool fromRead = b == changed.end() || (a != read.end() && !CalendarSnapshot::earlier(**b, **a));
        found.append(fromRead ? (*a++)->event : (*b++)->event);
    }
    return found;
}

QList<StoreProblem> CalendarStore::problems() const
{
    return readable() ? m_snapshot->problems : QList<StoreProblem>{};
}

int CalendarStore::parseCount() const
{
    return m_worker->parseCount();
}

void CalendarStore::setFaultHook(FileFaultHook hook)
{
    // Queued, so the worker takes the hook on its own thread between two jobs and not in the
    // middle of one.
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, hook = std::move(hook)] { worker->setFaultHook(hook); },
        Qt::QueuedConnection);
}

// Decides whether a change may go ahead. An error refuses it, a null pointer means a new event,
// and any other pointer is the stored event, which holds until the snapshot or the local changes
// are next replaced.
tl::expected<const IndexedEvent*, CalendarStoreError> CalendarStore::checkChange(const StoreEvent& event,
                                                                                 CalendarSpan span) const
{
    if (!readable())
        return refused(QStringLiteral("Kairu has no access to the calendars."));
    if (span == CalendarSpan::futureEvents)
        return refused(QStringLiteral("Only this occurrence can be changed."));
    const auto target = std::find_if(
        m_snapshot->calendars.cbegin(), m_snapshot->calendars.cend(),
        [&](const StoreCalendar& c) { return c.calendarIdentifier == event.calendarIdentifier; });
    if (target == m_snapshot->calendars.cend())
        return refused(QStringLiteral("The calendar no longer exists."));
    if (!target->allowsContentModifications)
        return refused(QStringLiteral("The calendar is read-only."));
    if (event.eventIdentifier.isEmpty())
        return nullptr;
    const IndexedEvent* stored = findEvent(event.eventIdentifier).event;
    if (!stored)
        return refused(QStringLiteral("The event no longer exists."));
    if (stored->event.calendarIdentifier != event.calendarIdentifier)
        return refused(QStringLiteral("An event cannot move to another calendar."));
    // Changing a file rewrites it, so one with a reported problem is refused.
    for (const StoreProblem& problem : m_snapshot->problems)
        if (problem.file == stored->file)
            return refused(QStringLiteral("The event's file was not read whole, so it is kept as it is."));
    return stored;
}

QFuture<tl::expected<RemovedItem, QString>> CalendarStore::runWrite(CalendarStoreWorker::Write write)
{
    // Shared, because a std::function has to be copyable and a QPromise can only be moved.
    auto promise = std::make_shared<QPromise<tl::expected<RemovedItem, QString>>>();
    QFuture<tl::expected<RemovedItem, QString>> future = promise->future();
    promise->start();
    // This write's number. applyLocally() tags the local change with the current count, and a
    // snapshot's `writesSeen` is later held against that tag, so runWrite() has to come directly
    // before applyLocally().
    ++m_writesHanded;
    m_worker->writeQueued();
    dispatch([worker = m_worker, answers = &m_answers, promise, write = std::move(write)] {
        worker->write(write, [answers, promise](tl::expected<RemovedItem, QString> done) {
            // Finished on the GUI thread, so the continuations run there in the answers' turns.
            answers->push([promise, done = std::move(done)] {
                promise->addResult(done);
                promise->finish();
            });
        });
    });
    return future;
}

QFuture<tl::expected<StoreEvent, CalendarStoreError>> CalendarStore::save(const StoreEvent& event,
                                                                          CalendarSpan span)
{
    using Result = tl::expected<StoreEvent, CalendarStoreError>;
    // On success this holds a pointer that may be null, so `!stored` means refused while
    // `!*stored` means a new event.
    const auto stored = checkChange(event, span);
    if (!stored)
        return QtFuture::makeReadyFuture(Result(tl::unexpected(stored.error())));
    StoreEvent written = event;
    CalendarStoreWorker::Write write;
    if (*stored) {
        // Where it is written comes from the store's own index, never from the caller.
        written.uid = (*stored)->event.uid;
        written.occurrenceIdentifier = (*stored)->event.occurrenceIdentifier;
        write.file = (*stored)->file;
    } else {
        if (written.uid.isEmpty())
            written.uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        // A new event is not an occurrence of a stored one, whatever the caller's copy says.
        written.occurrenceIdentifier.clear();
        write.file = event.calendarIdentifier + u'/' + fileNameFor(written.uid);
        write.create = true;
    }
    const QDateTime stamp = QDateTime::currentDateTimeUtc();
    // Runs later on the worker with the file's contents of that moment, so it builds on writes
    // queued before it. All it needs is captured by value, as the caller's event may be gone by
    // then.
    write.change = [written, stamp](const QByteArray& before) {
        return icsWithEvent(before, written, stamp);
    };
    // Worked out from what will be written, so that the continuation below finds the event under
    // the same identifier before and after the rescan. Saving a new event gives it its first
    // identifier here.
    const QString id = storeEventIdentifier(written.calendarIdentifier, QFileInfo(write.file).fileName(),
                                            written.uid, written.occurrenceIdentifier);
    written.eventIdentifier = id;
    // Taken from the stored event, so a caller cannot claim rules or attendees; a new event has
    // neither.
    written.hasRecurrenceRules = *stored && (*stored)->event.hasRecurrenceRules;
    written.hasAttendees = *stored && (*stored)->event.hasAttendees;
    // Copied out before applyLocally(), which may replace the list that `stored` points into.
    const QString file = write.file;
    const QString replaced = *stored ? (*stored)->event.eventIdentifier : QString();
    auto answer = runWrite(std::move(write));
    const QList<IndexedEvent>* current = *stored ? findEvent(replaced).file : nullptr;
    const quint64 writeNumber =
        applyLocally(file, current, [written, file, replaced](QList<IndexedEvent>& events) {
            // The old form goes and the new one is appended, so the event is not held twice. For a
            // new event there is no old form to remove.
            events.removeIf([&](const IndexedEvent& e) { return e.event.eventIdentifier == replaced; });
            // An end before the start is held as an instant: start 1000 and end 400 give 1000 for
            // both.
            const qint64 startMs = written.startDate.toMSecsSinceEpoch();
            events.append({written, file, startMs, std::max(startMs, written.endDate.toMSecsSinceEpoch()),
                           QStringView(written.eventIdentifier).left(16).toULongLong(nullptr, 16)});
        });
    // Gives back the event as the store holds it now, which may already be a rescan's reading. The
    // last error arises when that reading left the event out, for example because it lies outside
    // the window.
    return answer.then(
        this, [this, id, file, writeNumber](tl::expected<RemovedItem, QString> done) -> Result {
            if (!done) {
                undoWrite(file, writeNumber);
                return refused(done.error());
            }
            // Just written: no need to look at the folder's access again for each of a burst's answers.
            if (const IndexedEvent* found = findEvent(id).event)
                return found->event;
            return refused(QStringLiteral("The event was written but is not in the calendar's window."));
        });
}

QFuture<tl::expected<RemovedItem, CalendarStoreError>> CalendarStore::remove(const StoreEvent& event,
                                                                             CalendarSpan span)
{
    using Result = tl::expected<RemovedItem, CalendarStoreError>;
    // Tested before checkChange(), which takes an empty identifier for a new event and returns a
    // null pointer that would be dereferenced below.
    if (event.eventIdentifier.isEmpty())
        return QtFuture::makeReadyFuture(Result(refused(QStringLiteral("The event no longer exists."))));
    const auto stored = checkChange(event, span);
    if (!stored)
        return QtFuture::makeReadyFuture(Result(tl::unexpected(stored.error())));
    CalendarStoreWorker::Write write;
    write.file = (*stored)->file;
    const QString uid = (*stored)->event.uid;
    // Empty for an event as a whole; otherwise it names the one occurrence to take out of a
    // repeating event.
    const QString occurrence = (*stored)->event.occurrenceIdentifier;
    // Only the event goes: the other entries of its file stay as they are, and the file goes with the last.
    if (occurrence.isEmpty())
        write.change = [uid](const QByteArray& before) { return icsWithoutEvent(before, uid); };
    else
        write.change = [uid, occurrence](const QByteArray& before) {
            return icsWithoutOccurrence(before, uid, occurrence);
        };
    const QString gone = (*stored)->event.eventIdentifier;
    const QString file = write.file;
    auto answer = runWrite(std::move(write));
    const quint64 writeNumber = applyLocally(file, findEvent(gone).file, [gone](QList<IndexedEvent>& events) {
        events.removeIf([&](const IndexedEvent& e) { return e.event.eventIdentifier == gone; });
    });
    return answer.then(this, [this, file, writeNumber](tl::expected<RemovedItem, QString> done) -> Result {
        if (!done) {
            undoWrite(file, writeNumber);
            return refused(done.error());
        }
        // The removed item can be handed to restore() to bring the event back.
        return *done;
    });
}

quint64 CalendarStore::applyLocally(const QString& file, const QList<IndexedEvent>* current,
                                    const std::function<void(QList<IndexedEvent>&)>& change)
{
    // Reads right after a change see it, laid over the snapshot; the worker's snapshot of the written file
    // follows. Only the file's own events are copied, however many files there are.
    QList<IndexedEvent> events = current ? *current : QList<IndexedEvent>{};
    change(events);
    // The list is a copy, since `current` may belong to the very entry that is replaced here. A
    // null `current` began as an empty list.
    m_local.set(file, m_writesHanded, std::make_shared<const QList<IndexedEvent>>(std::move(events)));
    Q_EMIT changed();
    return m_writesHanded;
}

void CalendarStore::undoWrite(const QString& file, quint64 write)
{
    // Back to what the snapshot read, unless a later change of the file stands; the rescan tells the rest.
    m_local.dropFailed(file, write);
    Q_EMIT changed();
    // The scan is needed even after the local change is dropped, because the snapshot may be older
    // than the file on disk.
    requestScan();
}

CalendarStore::LocalChange
CalendarStore::applyToSnapshot(const std::function<void(CalendarSnapshot&)>& change)
{
    // Reads right after a change see it; the worker's snapshot of what was written follows.
    auto next = std::make_shared<CalendarSnapshot>(*m_snapshot);
    // Changes a copy, as the published snapshot may still be in use. `change` edits the calendars,
    // files and problems; finish() then rebuilds the indexes from the files and keeps the order of
    // the untouched ones.
    change(*next);
    next->finish(m_snapshot.get());
    return swapIn(std::move(next));
}

CalendarStore::LocalChange CalendarStore::swapIn(std::shared_ptr<const CalendarSnapshot> next)
{
    // Keeps one step back for undo(). A second change before the first is answered replaces it, so
    // only the newest change can be taken back directly.
    m_beforeLocal = std::move(m_snapshot);
    m_snapshot = std::move(next);
    Q_EMIT changed();
    return LocalChange{m_snapshot};
}

void CalendarStore::undo(const LocalChange& change)
{
    // Nothing newer came in: the snapshot from before the change is the disk as it is. Otherwise the rescan
    // below tells.
    if (m_beforeLocal && m_snapshot == change.after.lock()) {
        // Suppose two renames follow each other and the first fails: the current snapshot is the
        // second's, so the first is not rolled back here and the scan sorts it out. The handle in
        // `change` is weak and does not keep an old snapshot alive.
        m_snapshot = std::move(m_beforeLocal);
        Q_EMIT changed();
    }
    m_beforeLocal.reset();
    requestScan();
}

template <typename T>
QFuture<tl::expected<T, QString>> CalendarStore::runOnWorker(std::function<tl::expected<T, QString>()> job)
{
    auto promise = std::make_shared<QPromise<tl::expected<T, QString>>>();
    QFuture<tl::expected<T, QString>> future = promise->future();
    promise->start();
    dispatch([answers = &m_answers, promise, job = std::move(job)] {
        // `job()` runs on the worker while the capture is made; the body runs later on this
        // object's thread. Moving the call into the body would do the file work on this thread.
        answers->push([promise, done = job()] {
            promise->addResult(done);
            promise->finish();
        });
    });
    return future;
}

// Jobs take two hops, first through this object's event queue and then to the worker, and keep
// their order. A job still in the first hop is dropped by the destructor's removePostedEvents().
void CalendarStore::dispatch(std::function<void()> job)
{
    // Handed over from the event loop, so the caller's continuation is attached before the worker can finish:
    // a continuation on a finished future would run at once, ahead of the snapshot the write made.
    QMetaObject::invokeMethod(
        this,
        [this, job = std::move(job)] { QMetaObject::invokeMethod(m_worker, job, Qt::QueuedConnection); },
        Qt::QueuedConnection);
}

QFuture<tl::expected<StoreCalendar, CalendarStoreError>>
CalendarStore::saveCalendar(const StoreCalendar& calendar)
{
    using Result = tl::expected<StoreCalendar, CalendarStoreError>;
    if (!readable())
        return QtFuture::makeReadyFuture(
            Result(refused(QStringLiteral("Kairu has no access to the calendars."))));
    static const QRegularExpression colorPattern(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    // A colour that is not six hexadecimal digits after a number sign becomes the default grey:
    // `#FF0000` is stored as `#ff0000`, `red` as `#8e8e93`.
    const QString color =
        colorPattern.match(calendar.color).hasMatch() ? calendar.color.toLower() : QStringLiteral("#8e8e93");
    QString folder;
    bool create = false;
    // Three cases: a known calendar is changed, an identifier that is no longer known is refused,
    // and an empty one makes a new calendar.
    if (const std::optional<StoreCalendar> known = this->calendar(calendar.calendarIdentifier)) {
        if (!known->allowsContentModifications)
            return QtFuture::makeReadyFuture(Result(refused(QStringLiteral("The calendar is read-only."))));
        folder = known->calendarIdentifier;
    } else if (!calendar.calendarIdentifier.isEmpty()) {
        return QtFuture::makeReadyFuture(Result(refused(QStringLiteral("The calendar no longer exists."))));
    } else {
        const QList<StoreSource> all = sources();
        const bool knownSource = std::any_of(all.begin(), all.end(), [&](const StoreSource& s) {
            return s.sourceIdentifier == calendar.sourceIdentifier;
        });
        if (!knownSource)
            return QtFuture::makeReadyFuture(
                Result(refused(QStringLiteral("The account no longer exists."))));
        // The folder gets a random name, so a title may hold any characters and two calendars may
        // share one.
        const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString parent = sourceFolder(calendar.sourceIdentifier);
        folder = parent.isEmpty() ? name : parent + u'/' + name;
        create = true;
    }
    const QString title = calendar.title;
    StoreCalendar shown{folder, title, color, create ? calendar.sourceIdentifier : QString(), true};
    // Capturing by reference is fine here because the change runs before applyToSnapshot()
    // returns. The worker's job below runs later and takes copies.
    const auto applied = applyToSnapshot([&shown, create](CalendarSnapshot& next) {
        if (create) {
            // Where the next scan will list it: by source, then folder.
            const auto at = std::upper_bound(next.calendars.begin(), next.calendars.end(), shown,
                                             [](const StoreCalendar& a, const StoreCalendar& b) {
                                                 return std::pair(a.sourceIdentifier, a.calendarIdentifier) <
                                                        std::pair(b.sourceIdentifier, b.calendarIdentifier);
                                             });
            next.calendars.insert(at, shown);
            return;
        }
        for (StoreCalendar& known : next.calendars)
            if (known.calendarIdentifier == shown.calendarIdentifier) {
                // Only title and colour are taken over; the calendar's source and permission stay
                // as they were read.
                known.title = shown.title;
                known.color = shown.color;
            }
    });
    return runOnWorker<void>([worker = m_worker, folder, create, title, color] {
               return worker->writeCalendar(folder, create, title, color);
           })
        .then(this, [this, folder, applied](tl::expected<void, QString> done) -> Result {
            if (!done) {
                undo(applied);
                return refused(done.error());
            }
            // Looked up again, so the caller gets the calendar as it stands now, or an error if it
            // has gone in the meantime.
            if (auto made = this->calendar(folder))
                return *made;
            return refused(QStringLiteral("The calendar no longer exists."));
        });
}

QFuture<tl::expected<void, CalendarStoreError>> CalendarStore::removeCalendar(const StoreCalendar& calendar)
{
    // Removing yields an empty list of files, so only success or the error is passed on.
    return clearCalendar(calendar, true).then([](tl::expected<QStringList, CalendarStoreError> done) {
        return done ? tl::expected<void, CalendarStoreError>() : tl::unexpected(done.error());
    });
}

QFuture<tl::expected<QStringList, CalendarStoreError>>
CalendarStore::emptyCalendar(const StoreCalendar& calendar)
{
    return clearCalendar(calendar, false);
}

QFuture<tl::expected<QStringList, CalendarStoreError>>
CalendarStore::clearCalendar(const StoreCalendar& calendar, bool removeIt)
{
    using Result = tl::expected<QStringList, CalendarStoreError>;
    // Finds nothing when the folder is not readable either, so no separate access check is needed.
    const std::optional<StoreCalendar> known = this->calendar(calendar.calendarIdentifier);
    if (!known || calendar.calendarIdentifier.isEmpty())
        return QtFuture::makeReadyFuture(Result(refused(QStringLiteral("The calendar no longer exists."))));
    if (!known->allowsContentModifications)
        return QtFuture::makeReadyFuture(Result(refused(QStringLiteral("The calendar is read-only."))));
    const QString folder = known->calendarIdentifier;
    // Local changes lie over the snapshot, so without this the calendar's edited events would
    // still show after it is cleared.
    m_local.dropCalendar(folder);
    const auto applied = applyToSnapshot([&folder, removeIt](CalendarSnapshot& next) {
        if (removeIt)
            next.calendars.removeIf([&](const StoreCalendar& c) { return c.calendarIdentifier == folder; });
        // A file lies in one calendar, so its first event speaks for the whole file; a file
        // without events has nothing to show and stays.
        next.files.removeIf([&](const std::shared_ptr<const QList<IndexedEvent>>& file) {
            return !file->isEmpty() && file->first().event.calendarIdentifier == folder;
        });
        // Drops the last part of the path: `home/work/a.ics` belongs to the calendar `home/work`.
        next.problems.removeIf([&](const StoreProblem& p) { return p.file.section(u'/', 0, -2) == folder; });
    });
    return runOnWorker<QStringList>(
               [worker = m_worker, folder, removeIt]() -> tl::expected<QStringList, QString> {
                   if (!removeIt)
                       return worker->emptyCalendar(folder);
                   if (auto removed = worker->removeCalendar(folder); !removed)
                       return tl::unexpected(removed.error());
                   return QStringList();
               })
        .then(this, [this, applied](tl::expected<QStringList, QString> done) -> Result {
            if (!done) {
                undo(applied);
                return refused(done.error());
            }
            return *done;
        });
}

QFuture<tl::expected<void, CalendarStoreError>> CalendarStore::restore(const RemovedItem& item)
{
    using Result = tl::expected<void, CalendarStoreError>;
    if (!readable())
        return QtFuture::makeReadyFuture(
            Result(refused(QStringLiteral("Kairu has no access to the calendars."))));
    // The item names a file of a calendar the store knows, by a plain name: nothing else is written.
    const QString calendarId = item.file.section(u'/', 0, -2);
    // Taken after the last slash, so the name cannot contain a path of its own.
    const QString name = item.file.section(u'/', -1);
    const std::optional<StoreCalendar> target = calendar(calendarId);
    if (!target || !target->allowsContentModifications || name.startsWith(u'.') ||
        !name.endsWith(u".ics"_qs) || item.before.isEmpty())
        return QtFuture::makeReadyFuture(Result(refused(QStringLiteral("The event cannot be restored."))));
    CalendarStoreWorker::Write write;
    write.file = item.file;
    // Empty contents after the change mean that the file went with its last event, so it has to be
    // made anew.
    write.create = item.after.isEmpty();
    write.change = [item](const QByteArray& now) -> tl::expected<QByteArray, QString> {
        // Compared on the worker at the time of the write, so a change queued earlier counts as
        // well. Without it, bringing one event back would overwrite later edits of the same file.
        if (now != item.after)
            return tl::unexpected(QStringLiteral("The event cannot be restored: its file changed since."));
        return item.before;
    };
    return runWrite(std::move(write)).then(this, [](tl::expected<RemovedItem, QString> done) -> Result {
        // Recognised by its text, so this has to stay word for word the message
        // BurstWriter::commit() gives when the name is taken. Nothing is laid over locally: the
        // event shows once a scan has read the file.
        if (!done)
            return refused(done.error() == QStringLiteral("An event with this identifier already exists.")
                               ? QStringLiteral("The event cannot be restored: its file changed since.")
                               : done.error());
        return {};
    });
}

void CalendarStore::folderChanged(const QString& path)
{
    // A folder chosen anew, or the chosen one appearing or going, is a reload; the defaults' folder changes
    // with every setting written, which asks for nothing more.
    if (folder() != m_root || status() != m_lastStatus || !readable()) {
        // While the folder is unreadable each notice leads here, because a nearer folder to watch
        // may have appeared by now.
        reload();
        return;
    }
    if (path != m_defaultsFolder)
        requestScan();
}

QStringList CalendarStore::outsideWatches() const
{
    // The setting lives in the defaults' file, replaced on each write; a missing calendar folder appears in
    // the nearest folder above it that exists.
    QStringList watched{m_defaultsFolder};
    if (!m_root.isEmpty() && !readable()) {
        QString above = QFileInfo(m_root).absolutePath();
        // If only `/a` exists of `/a/b/cal`, `/a` is watched; once `b` appears, a reload moves the
        // watch to `/a/b`. The root, its own parent, ends the loop.
        while (!QFileInfo(above).isDir() && above != QFileInfo(above).absolutePath())
            above = QFileInfo(above).absolutePath();
        if (QFileInfo(above).isDir() && !watched.contains(above))
            watched.append(above);
    }
    return watched;
}

void CalendarStore::reload()
{
    // Set first, as outsideWatches() works out from `m_root` what to watch. With access the scan's
    // answer sets the watches; without it they are set here.
    m_root = folder();
    const CalendarAuthorizationStatus now = status();
    const bool statusChanged = now != m_lastStatus;
    m_lastStatus = now;
    if (now == CalendarAuthorizationStatus::fullAccess) {
        requestScan();
        if (statusChanged)
            Q_EMIT changed();
        return;
    }
    watch({});
    const bool hadData = !m_snapshot->calendars.isEmpty() || !m_snapshot->sources.isEmpty();
    m_snapshot = std::make_shared<CalendarSnapshot>();
    m_local.clear();
    // Silent when there was neither a change of status nor anything to take away, so repeated
    // reloads of a missing folder do not disturb the views.
    if (statusChanged || hadData)
        Q_EMIT changed();
}

void CalendarStore::requestScan()
{
    // One scan runs at a time, and ten requests during it lead to a single further one.
    if (m_scanning) {
        m_pending = true; // one more scan once this one is in
        return;
    }
    if (!readable()) {
        reload();
        return;
    }
    // Cleared in onScanned() alone, so a scan that gave no answer would hold back all later ones.
    m_scanning = true;
    m_root = folder();
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, root = m_root, start = m_windowStart, end = m_windowEnd] {
            worker->scan(root, start, end);
        },
        Qt::QueuedConnection);
}

void CalendarStore::onScanned(std::shared_ptr<const CalendarSnapshot> snapshot, bool changed)
{
    m_scanning = false;
    m_beforeLocal.reset(); // the disk's word replaces local changes
    // The order matters: mark the changes this snapshot covers, swap it in, then release them.
    // Released before the swap, a saved event would for a moment show its old state.
    m_local.markSeen(snapshot->writesSeen);
    releaseSeen(std::exchange(m_snapshot, std::move(snapshot)));
    watch(m_snapshot->folders);
    const CalendarAuthorizationStatus now = status();
    const bool statusChanged = now != m_lastStatus;
    m_lastStatus = now;
    // The parameter hides the signal of the same name, hence `this->`.
    if (changed || statusChanged)
        Q_EMIT this->changed();
    if (m_pending) {
        m_pending = false;
        requestScan();
        return;
    }
    // Emitted only when no further scan was asked for in the meantime.
    Q_EMIT idle();
}

void CalendarStore::releaseSeen(std::shared_ptr<const CalendarSnapshot> old)
{
    // Each block goes back on the thread that made it. The worker built the snapshot going: freed there. The
    // GUI thread made the local changes: freed here, a turn's worth at a time. Freed on the worker, thousands
    // of them came back to this thread's heap at once, and its next large allocation sorted them all out in
    // one 10-20 ms go. Taking the changes out is a turn's worth too: the rest later.
    if (old)
        QMetaObject::invokeMethod(
            m_worker, [old = std::move(old)] {}, Qt::QueuedConnection);
    // Takes out what fits in the time allowed and passes it to freeReleased(), which frees it in
    // turns of its own.
    if (LocalChanges::Released released = m_local.releaseSeen(releaseTurnNs); !released.isEmpty()) {
        m_released.push_back(std::move(released));
        if (!std::exchange(m_freeQueued, true))
            QMetaObject::invokeMethod(this, &CalendarStore::freeReleased, Qt::QueuedConnection);
    }
    // Comes back with an empty snapshot, so a later turn handles local changes alone. The flag
    // keeps a single such turn queued.
    if (m_local.holdsSeen() && !std::exchange(m_releaseQueued, true))
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_releaseQueued = false;
                releaseSeen({});
            },
            Qt::QueuedConnection);
}

void CalendarStore::freeReleased()
{
    // Cleared first, so that the check at the end can queue the next turn.
    m_freeQueued = false;
    QElapsedTimer turn;
    turn.start();
    while (!m_released.empty() && turn.nsecsElapsed() < freeTurnNs) {
        // Gets the time left in this turn. False means it is not yet empty, so it stays in front
        // and the next turn goes on with it.
        if (!m_released.front().letGo(freeTurnNs - turn.nsecsElapsed()))
            break;
        m_released.pop_front();
    }
    if (!m_released.empty() && !std::exchange(m_freeQueued, true))
        QMetaObject::invokeMethod(this, &CalendarStore::freeReleased, Qt::QueuedConnection);
}

void CalendarStore::watch(QStringList folders)
{
    // Added on each call, so no caller can lose the watches on the defaults and on a missing
    // calendar folder.
    for (const QString& outside : outsideWatches())
        if (!folders.contains(outside))
            folders.append(outside);
    // Only the difference is applied, so folders that stay are watched without a gap. The watcher
    // itself forgets a folder that was deleted, so one that is back counts as new here and is
    // added again.
    const QStringList watched = m_watcher.directories();
    QStringList gone;
    for (const QString& path : watched)
        if (!folders.contains(path))
            gone.append(path);
    // The watcher warns when it is given an empty list, hence the checks here and below.
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    QStringList added;
    for (const QString& path : folders)
        if (!watched.contains(path))
            added.append(path);
    if (!added.isEmpty())
        m_watcher.addPaths(added);
}

} // namespace kairu
