#pragma once

#include "platform/calendarstore/AnswerQueue.h"
#include "platform/calendarstore/CalendarSnapshot.h"
#include "platform/calendarstore/CalendarSpan.h"
#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/calendarstore/CalendarStoreWorker.h"
#include "platform/calendarstore/FileOperation.h"
#include "platform/calendarstore/LocalChanges.h"
#include "platform/calendarstore/RemovedItem.h"
#include "platform/calendarstore/StoreRecords.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

class Clock;
class UserDefaults;

// The user's calendars, GUI thread: the folder chosen in "calendarFolder" read as vdir folders of .ics files.
// Every query is answered from the last whole snapshot the worker made; the folder is watched (a missing one
// where it would appear, and the setting for another one), and each new snapshot or change of status emits
// changed() once.
class CalendarStore : public QObject
{
    Q_OBJECT

public:
    CalendarStore(std::shared_ptr<UserDefaults> defaults, const Clock& clock, QObject* parent = nullptr);
    ~CalendarStore() override;

    static QString folderKey() { return QStringLiteral("calendarFolder"); }
    // Where the folder is proposed when the user chooses one: $XDG_DATA_HOME/calendars.
    static QString proposedFolder();

    // Looks at the folder afresh: none chosen, missing or unreadable, or readable.
    CalendarAuthorizationStatus status() const;
    QList<StoreSource> sources() const;
    QList<StoreCalendar> calendars() const;
    std::optional<StoreCalendar> calendar(const QString& calendarIdentifier) const;
    // Whether a calendar can be made in the source: it is known and its folder takes new folders.
    bool allowsNewCalendars(const QString& sourceIdentifier) const;
    using QObject::event;
    std::optional<StoreEvent> event(const QString& eventIdentifier) const;
    // The single event `uid` where the store writes it: in its own file of the calendar.
    std::optional<StoreEvent> eventWithUid(const QString& calendarIdentifier, const QString& uid) const;
    // Every event (or occurrence) in the window under `uid` or marked with the session `sessionId`, in any
    // calendar and file: where another program may have moved an event the app wrote. Reads them all.
    QList<StoreEvent> eventsMarked(const QString& uid, const QString& sessionId);
    // Occurrences overlapping the range, by start then identifier. A range past the expanded window gives
    // what is known now; the window is widened and changed() follows.
    QList<StoreEvent> events(const EventPredicate& predicate);
    // Files that could not be read whole, once each.
    QList<StoreProblem> problems() const;
    // Files parsed since the store was made.
    int parseCount() const;

    // Reads the folder setting again and rescans.
    void reload();

    // Writes a new event (no identifier) or a changed one; for an occurrence of a series, its override.
    // Checked here (nothing is written when refused), written by the worker in order; the answer comes once
    // the new snapshot is in, with the event as read back.
    QFuture<tl::expected<StoreEvent, CalendarStoreError>> save(const StoreEvent& event, CalendarSpan span);
    // About `count` new events are about to be saved one after another (a re-sync): the room to lay them over
    // the snapshot is made now, not grown write by write.
    void expectWrites(qsizetype count) { m_local.reserve(count); }
    // Removes a single event from its file (the file with it when nothing else is left), or one occurrence of
    // a series (EXDATE, its override dropped).
    QFuture<tl::expected<RemovedItem, CalendarStoreError>> remove(const StoreEvent& event, CalendarSpan span);
    // Makes a calendar in its source (a folder under a generated name), or changes a known one's title and
    // colour. The title is stored verbatim and never becomes a file name.
    QFuture<tl::expected<StoreCalendar, CalendarStoreError>> saveCalendar(const StoreCalendar& calendar);
    // Removes a calendar the store knows, with its events; never the calendar folder itself or a source, and
    // never a calendar holding a file Kairu did not make or could not read whole (refused, nothing removed).
    QFuture<tl::expected<void, CalendarStoreError>> removeCalendar(const StoreCalendar& calendar);
    // Removes the event files of a calendar the store knows and keeps the calendar (and any other file in
    // its folder), for a calendar that cannot go but must start empty. Only files Kairu made and the store
    // read whole go: another program's file, or one not read whole, is kept as it is and named in the answer.
    QFuture<tl::expected<QStringList, CalendarStoreError>> emptyCalendar(const StoreCalendar& calendar);
    // Puts back what a removal took, when the file is still as the removal left it.
    QFuture<tl::expected<void, CalendarStoreError>> restore(const RemovedItem& item);
    // Asked before each step of a file write (tests fail chosen steps). Set before the first write.
    void setFaultHook(FileFaultHook hook);

Q_SIGNALS:
    void changed();
    // A scan finished and none is waiting.
    void idle();

private:
    void requestScan();
    // Why a change of `event` is refused, or the stored event it changes (none for a new one).
    tl::expected<const IndexedEvent*, CalendarStoreError> checkChange(const StoreEvent& event,
                                                                      CalendarSpan span) const;
    QFuture<tl::expected<RemovedItem, QString>> runWrite(CalendarStoreWorker::Write write);
    void dispatch(std::function<void()> job);
    // An event as queries see it now, with the events of its file.
    struct Found
    {
        const IndexedEvent* event = nullptr;
        const QList<IndexedEvent>* file = nullptr;
    };
    Found findEvent(const QString& eventIdentifier) const;
    // `file` changed as `change` makes the events it holds now (`current`, none for a new file), shown at
    // once; gives the number of the write that makes it.
    quint64 applyLocally(const QString& file, const QList<IndexedEvent>* current,
                         const std::function<void(QList<IndexedEvent>&)>& change);
    // After the event write numbered `write` failed: its file as read, and a rescan.
    void undoWrite(const QString& file, quint64 write);
    // Held by a calendar write's answer; weak, so it keeps no snapshot alive.
    struct LocalChange
    {
        std::weak_ptr<const CalendarSnapshot> after;
    };
    LocalChange applyToSnapshot(const std::function<void(CalendarSnapshot&)>& change);
    LocalChange swapIn(std::shared_ptr<const CalendarSnapshot> next);
    // After a failed calendar write: back to the snapshot from before it, and a rescan.
    void undo(const LocalChange& change);
    // Removes a calendar's event files, and the calendar itself when `removeIt`; gives the files it kept.
    QFuture<tl::expected<QStringList, CalendarStoreError>> clearCalendar(const StoreCalendar& calendar,
                                                                         bool removeIt);
    // Runs `job` on the worker; the answer comes in order with the snapshots (used in this class's file
    // only).
    template <typename T>
    QFuture<tl::expected<T, QString>> runOnWorker(std::function<tl::expected<T, QString>()> job);
    void onScanned(std::shared_ptr<const CalendarSnapshot> snapshot, bool changed);
    // Lets go of `old` and of the local changes the snapshot in use has read, a turn's worth at a time.
    void releaseSeen(std::shared_ptr<const CalendarSnapshot> old);
    // Frees a turn's worth of the local changes let go of, and queues the rest.
    void freeReleased();
    // Watches `folders` (what the snapshot read) and the folders outside them that tell of a new calendar
    // folder.
    void watch(QStringList folders);
    QStringList outsideWatches() const;
    void folderChanged(const QString& path);
    QString folder() const;
    // Where a source's calendars live under the calendar folder: the folder itself for the source named
    // like it, else the source's folder.
    QString sourceFolder(const QString& sourceIdentifier) const;
    bool readable() const;

    std::shared_ptr<UserDefaults> m_defaults;
    QString m_defaultsFolder;
    QString m_root; // the calendar folder last read, or asked to be
    QThread m_thread;
    CalendarStoreWorker* m_worker;
    // What the worker answers, a few milliseconds of it per turn.
    AnswerQueue m_answers;
    QFileSystemWatcher m_watcher;
    std::shared_ptr<const CalendarSnapshot> m_snapshot;
    // The snapshot before the last calendar change, while that change is the latest word: what its failure
    // puts back.
    std::shared_ptr<const CalendarSnapshot> m_beforeLocal;
    // Event writes no snapshot has read yet, laid over it.
    LocalChanges m_local;
    // Event writes handed to the worker so far; they are numbered in this order.
    quint64 m_writesHanded = 0;
    CalendarAuthorizationStatus m_lastStatus = CalendarAuthorizationStatus::notDetermined;
    QDateTime m_windowStart;
    QDateTime m_windowEnd;
    bool m_scanning = false;
    bool m_pending = false;
    bool m_releaseQueued = false;
    // Local changes let go of and not freed yet, oldest first.
    std::deque<LocalChanges::Released> m_released;
    bool m_freeQueued = false;
};

} // namespace kairu
