#pragma once

#include "platform/calendarstore/BurstWriter.h"
#include "platform/calendarstore/CalendarSnapshot.h"
#include "platform/calendarstore/FileOperation.h"
#include "platform/calendarstore/IcsReader.h"
#include "platform/calendarstore/RemovedItem.h"
#include "platform/files/PrivateFile.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <tl/expected.hpp>

namespace kairu {

// Reads the calendar folder on the store's own thread; the only place libical runs. A scan reparses only the
// files whose size, modification time or inode changed since the last one.
class CalendarStoreWorker : public QObject
{
    Q_OBJECT

public:
    explicit CalendarStoreWorker(QObject* parent = nullptr);

    // Reads `root` with series expanded over [windowStart, windowEnd); answers with scanned().
    void scan(const QString& root, const QDateTime& windowStart, const QDateTime& windowEnd);
    // One change of a file under the root, checked against what the last scan read of it; then a rescan. A
    // file changed on disk since then is left as it is. `after` empty removes the file.
    struct Write
    {
        QString file; // under the root
        bool create = false;
        std::function<tl::expected<QByteArray, QString>(const QByteArray& before)> change;
    };
    using WriteDone = std::function<void(tl::expected<RemovedItem, QString>)>;
    // `done` is called on this thread: at once, or for a new file while more writes are queued, once the
    // burst is on the disk (at its end, or before anything that must see it).
    void write(const Write& write, WriteDone done);
    // Told on the GUI thread before each write is handed over, so a burst is read back once at its end.
    void writeQueued() { ++m_queuedWrites; }
    // Writes a calendar's "displayname" and "color", making its folder (0700) when `create`; then a rescan.
    tl::expected<void, QString> writeCalendar(const QString& folder, bool create, const QString& title,
                                              const QString& color);
    // Removes a calendar's folder with its metadata and the .ics files the last scan read whole as Kairu's
    // own, following no link; refuses, removing nothing, when anything else is inside. Then a rescan.
    tl::expected<void, QString> removeCalendar(const QString& folder);
    // Removes the .ics files the last scan read whole as Kairu's own in a calendar's folder and keeps the
    // calendar with whatever else is in it; gives the .ics files it kept (under the root): another program's,
    // or ones not read whole, which may hold what no scan showed. Then a rescan.
    tl::expected<QStringList, QString> emptyCalendar(const QString& folder);
    void setFaultHook(FileFaultHook hook)
    {
        m_steps = replacementSteps(hook);
        m_fault = std::move(hook);
    }

    // How many files were parsed so far; any thread.
    int parseCount() const { return m_parseCount.load(); }

Q_SIGNALS:
    // `changed` is false when the folder reads as it did at the last scan.
    void scanned(std::shared_ptr<const CalendarSnapshot> snapshot, bool changed);

private:
    struct FileStamp
    {
        qint64 size = 0;
        qint64 mtimeNs = 0;
        quint64 inode = 0;
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };
    struct CachedFile
    {
        FileStamp stamp;
        std::shared_ptr<const QList<IndexedEvent>> events;
        QStringList problems;
        bool ours = false; // read whole, and made by Kairu: the only files a calendar's clearing removes
    };

    static FileStamp stampOf(const struct stat& st);
    tl::expected<RemovedItem, QString> writeNow(const Write& write);
    // Stages a new file of a burst; an answer when it was refused instead.
    std::optional<tl::expected<RemovedItem, QString>> stage(const Write& write, WriteDone& done);
    // Puts the staged new files in place and answers their writes.
    void commitBurst();
    void wrote(const QString& file, const QByteArray& encodedPath);
    void readCalendar(CalendarSnapshot& snapshot, const QString& folder, const StoreCalendar& calendar,
                      QHash<QString, CachedFile>& files, bool& changed);
    StoreCalendar calendarAt(const QString& folder, const QString& id, const QString& sourceId) const;
    bool insideRoot(const QString& path) const;
    // Removes `files` in order; at the first failure, a rescan shows what went, and the reason.
    tl::expected<void, QString> removeFiles(const QStringList& files);

    QString m_root;
    QString m_canonicalRoot;
    QDateTime m_windowStart;
    QDateTime m_windowEnd;
    QHash<QString, CachedFile> m_files; // by path under the root
    QList<StoreCalendar> m_calendars;
    std::shared_ptr<const CalendarSnapshot> m_last;
    std::atomic<int> m_parseCount = 0;
    std::atomic<int> m_queuedWrites = 0;
    quint64 m_writesSeen = 0; // writes handed over so far
    bool m_scanOwed = false;
    QHash<QString, FileStamp> m_written; // files written since the last scan, as we left them
    FileFaultHook m_fault;
    privatefile::FaultHook m_steps; // m_fault over the steps of a replacement
    BurstWriter m_burst;
    struct StagedAnswer
    {
        RemovedItem item;
        WriteDone done;
    };
    QList<StagedAnswer> m_stagedAnswers; // in the order staged, as m_burst
};

} // namespace kairu
