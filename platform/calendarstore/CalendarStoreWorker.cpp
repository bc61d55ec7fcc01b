/*
 * Keeps a picture of a folder tree of .ics files and applies changes to them. scan() walks the
 * root, takes unchanged files from the cache in m_files, has the others parsed and emits one
 * snapshot. write() stages a new file in m_burst or changes the disk at once; stamps in m_written
 * and m_files tell whether another program touched a file in between. Staged files are not in
 * place until commitBurst() runs, so work that must find them on the disk calls it first. Single
 * writes only mark a scan as owed; the calendar-wide operations scan before they report success.
 */
#include "platform/calendarstore/CalendarStoreWorker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtDebug>
#include <algorithm>
#include <libical/ical.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kairu {

namespace {

// Files this large are not calendar entries another program meant for us; reading them would stall the store.
constexpr qint64 maxFileSize = 8 * 1024 * 1024;
const QString neutralGrey = QStringLiteral("#8e8e93");

// Reads at most 4096 bytes and cuts the line breaks at the end. A missing or unreadable file gives
// an empty string, which calendarAt() treats as no value set.
QString firstLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.read(4096));
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

// Gives bare names, not paths. Hidden entries are left out unless the filter asks for them.
QStringList entries(const QString& folder, QDir::Filters filter)
{
    QStringList names = QDir(folder).entryList(filter | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::sort(names.begin(), names.end()); // by code point: the same order in every locale
    return names;
}

} // namespace

CalendarStoreWorker::FileStamp CalendarStoreWorker::stampOf(const struct stat& st)
{
    // Seconds are widened to 64 bits before the multiplication, so it cannot overflow a narrower
    // type: 2 s and 5 ns become 2000000005.
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
            quint64(st.st_ino)};
}

CalendarStoreWorker::CalendarStoreWorker(QObject* parent) : QObject(parent)
{
    // A process-wide libical setting: with fatal errors on, a malformed file could abort the whole
    // program instead of being reported as a problem.
    icalerror_set_errors_are_fatal(0);
}

// Looks only at the last part of the path: anything that is not a link passes unchecked. It
// therefore relies on the caller having checked the folders above, as scan() does on its way down,
// and on m_canonicalRoot being set.
bool CalendarStoreWorker::insideRoot(const QString& path) const
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return true;
    // Resolves the whole chain of links; a dangling link gives an empty path and is refused.
    const QString target = info.canonicalFilePath();
    // The added slash keeps a sibling out: with the root /a/cal, a target /a/calendar/x does not
    // match. A link to the root itself is refused too, which also avoids walking it again.
    return !target.isEmpty() && target.startsWith(m_canonicalRoot + u'/');
}

// `id` is the folder's path under the root, "name" or "source/name"; readCalendar() builds the
// keys of m_files from it.
StoreCalendar CalendarStoreWorker::calendarAt(const QString& folder, const QString& id,
                                              const QString& sourceId) const
{
    StoreCalendar calendar;
    calendar.calendarIdentifier = id;
    calendar.sourceIdentifier = sourceId;
    const QString displayName = firstLine(folder + QStringLiteral("/displayname"));
    calendar.title = displayName.isEmpty() ? QFileInfo(folder).fileName() : displayName;
    static const QRegularExpression colorPattern(QStringLiteral("^#[0-9a-fA-F]{6}([0-9a-fA-F]{2})?$"));
    const QString color = firstLine(folder + QStringLiteral("/color")).trimmed();
    // Eight digits are accepted but the last two are dropped: "#FF2968CC" becomes "#ff2968".
    // Anything that does not match turns grey.
    calendar.color = colorPattern.match(color).hasMatch() ? color.left(7).toLower() : neutralGrey;
    // Asks about the folder, not its files, because creating, replacing by rename and removing a
    // file all need write permission on the folder.
    calendar.allowsContentModifications = ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
    return calendar;
}

// Fills `files`, the cache that will replace m_files, while still looking up the old one. It only
// ever sets `changed`, so one altered file in one calendar is enough for the whole scan.
void CalendarStoreWorker::readCalendar(CalendarSnapshot& snapshot, const QString& folder,
                                       const StoreCalendar& calendar, QHash<QString, CachedFile>& files,
                                       bool& changed)
{
    for (const QString& name : entries(folder, QDir::Files | QDir::Hidden)) {
        if (!name.endsWith(QStringLiteral(".ics")))
            continue;
        const QString path = folder + u'/' + name;
        const QByteArray encoded = QFile::encodeName(path);
        struct stat st
        {
        };
        if (::lstat(encoded.constData(), &st) != 0)
            continue;
        // For a link that stays inside the root, stat() overwrites the link's own data with its
        // target's, so an edit of the target changes the stamp and is noticed.
        if (S_ISLNK(st.st_mode) && (!insideRoot(path) || ::stat(encoded.constData(), &st) != 0))
            continue;
        if (!S_ISREG(st.st_mode))
            continue;
        // Taken before the file is read: if another program rewrites it meanwhile, the older stamp
        // is kept and the next scan sees a difference and parses again.
        const FileStamp stamp = stampOf(st);
        const QString relative = calendar.calendarIdentifier + u'/' + name;
        CachedFile cached;
        // A hit shares the parsed event list instead of copying it. The events depend on the
        // window as well as the file, which is why scan() clears m_files when the window moves.
        if (auto old = m_files.constFind(relative); old != m_files.constEnd() && old->stamp == stamp) {
            cached = *old;
        } else {
            changed = true;
            ++m_parseCount;
            cached.stamp = stamp;
            IcsFileContent content;
            // Exactly 8 MiB, 8388608 bytes, is still read. A larger file is cached with its
            // problem and no events, so it is not looked at again until its stamp changes.
            if (stamp.size > maxFileSize) {
                content.problems = {QStringLiteral("larger than 8 MiB")};
            } else {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly))
                    content.problems = {QStringLiteral("cannot be opened")};
                else
                    content = readIcsFile(file.readAll(), calendar.calendarIdentifier, name, m_windowStart,
                                          m_windowEnd);
            }
            cached.problems = content.problems;
            // A file with any problem does not count as ours, whatever its product id says, so
            // removeCalendar() and emptyCalendar() will not delete it.
            cached.ours =
                content.problems.isEmpty() && content.productId == QLatin1StringView(kairuProductId);
            auto events = std::make_shared<QList<IndexedEvent>>();
            events->reserve(content.events.size());
            for (StoreEvent& event : content.events) {
                const qint64 startMs = event.startDate.toMSecsSinceEpoch();
                const qint64 endMs = event.endDate.toMSecsSinceEpoch();
                // Reads the first 16 characters as a hexadecimal number, which just fills 64 bits:
                // "00000000000000ff" gives 255. Text that is not hexadecimal gives 0.
                const quint64 order = QStringView(event.eventIdentifier).left(16).toULongLong(nullptr, 16);
                // The times and the order are worked out above because the move leaves `event`
                // without its content.
                events->append({std::move(event), relative, startMs, endMs, order});
            }
            cached.events = std::move(events);
            if (!cached.problems.isEmpty())
                qWarning("Calendar file not read whole: %s", qPrintable(relative)); // the reasons are listed
        }
        // Done for cached files as well, so a bad file stays listed in each snapshot although it
        // is parsed only once.
        if (!cached.problems.isEmpty())
            snapshot.problems.append({relative, cached.problems.join(QStringLiteral("; "))});
        // Must come before the insert below, which moves `cached` away.
        snapshot.files.append(cached.events);
        files.insert(relative, std::move(cached));
    }
}

void CalendarStoreWorker::write(const Write& job, WriteDone done)
{
    ++m_writesSeen; // any scan from now on reads this write's file as it leaves it
    std::optional<tl::expected<RemovedItem, QString>> answer;
    // The running write is itself counted, so more than 1 means another is waiting. With three
    // announced creates the count goes 3, 2, 1: the first two are staged for the count, the third
    // because the burst is not empty.
    if (job.create && (m_queuedWrites > 1 || !m_burst.isEmpty())) {
        answer = stage(job, done);
    } else {
        commitBurst(); // what was staged before this write is in place first
        answer = writeNow(job);
    }
    // A burst of writes (a re-sync) is synced and read back once, after its last write.
    if (--m_queuedWrites <= 0) {
        m_queuedWrites = 0;
        // Comes before the check of m_scanOwed, since putting staged files in place sets that flag
        // through wrote().
        commitBurst();
        if (m_scanOwed) {
            m_scanOwed = false;
            scan(m_root, m_windowStart, m_windowEnd);
        }
    }
    // Without an answer here, `done` has been moved into m_stagedAnswers and commitBurst() calls
    // it. An answer given here comes after the owed scan, if one ran.
    if (answer)
        done(std::move(*answer));
}

// Moves from `done` only when it returns nullopt; after a refusal the caller still holds it and
// must call it.
std::optional<tl::expected<RemovedItem, QString>> CalendarStoreWorker::stage(const Write& job,
                                                                             WriteDone& done)
{
    const QString path = m_root + u'/' + job.file;
    struct stat st
    {
    };
    // lstat() counts even a dangling link as taken. Staged paths are asked for separately because
    // they are not on the disk yet.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 || m_burst.contains(path))
        return tl::unexpected(QStringLiteral("An event with this identifier already exists."));
    auto after = job.change({});
    if (!after)
        return tl::unexpected(after.error());
    if (after->isEmpty())
        return RemovedItem{job.file, {}, {}}; // nothing to make
    if (auto staged = m_burst.add(path, *after, m_steps); !staged)
        return tl::unexpected(staged.error());
    // Appended only after m_burst took the file, so both lists keep the same length and order;
    // commitBurst() pairs them by index.
    m_stagedAnswers.append({RemovedItem{job.file, {}, *after}, std::move(done)});
    return std::nullopt;
}

// Does nothing when no file is staged, so callers need not ask first. The paths are built from
// m_root, which must still be the root the files were staged under.
void CalendarStoreWorker::commitBurst()
{
    if (m_burst.isEmpty())
        return;
    const QList<tl::expected<void, QString>> results = m_burst.commit(m_steps);
    // The list is emptied before any callback runs, so answers are not given twice.
    const QList<StagedAnswer> answers = std::exchange(m_stagedAnswers, {});
    for (qsizetype i = 0; i < answers.size(); ++i) {
        const QString& file = answers[i].item.file;
        // Called for failed files too: what lstat() finds, not the reported result, decides which
        // stamp is kept.
        wrote(file, QFile::encodeName(m_root + u'/' + file));
        if (results[i])
            answers[i].done(answers[i].item);
        else
            answers[i].done(tl::unexpected(results[i].error()));
    }
}

void CalendarStoreWorker::wrote(const QString& file, const QByteArray& encodedPath)
{
    // What we wrote is ours until the scan reads it: a later write of the same file compares with this.
    struct stat st
    {
    };
    // Without the cached entry the next scan is sure to parse the file again.
    m_files.remove(file);
    // A removed file ends up in neither table, so a later change of it is refused in writeNow().
    if (::lstat(encodedPath.constData(), &st) == 0)
        m_written.insert(file, stampOf(st));
    else
        m_written.remove(file);
    m_scanOwed = true;
}

tl::expected<RemovedItem, QString> CalendarStoreWorker::writeNow(const Write& job)
{
    const QString path = m_root + u'/' + job.file;
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st
    {
    };
    const bool exists = ::lstat(encoded.constData(), &st) == 0;
    RemovedItem item{job.file, {}, {}};
    if (job.create) {
        if (exists)
            return tl::unexpected(QStringLiteral("An event with this identifier already exists."));
    } else {
        const auto known = m_files.constFind(job.file);
        const FileStamp now = stampOf(st);
        // Our own last write counts before the last scan. When two edits of one file come in a
        // row, the first leaves a new stamp in m_written, and the second would be refused if
        // compared with the scan's. A file in neither table has no expected stamp.
        const std::optional<FileStamp> expected = m_written.contains(job.file)
                                                      ? std::optional(m_written.value(job.file))
                                                  : known != m_files.constEnd() ? std::optional(known->stamp)
                                                                                : std::nullopt;
        // An absent stamp equals no real one, so an unknown file is refused here. As lstat() does
        // not follow links, a linked .ics file that the scan could read is refused as well.
        if (!exists || !S_ISREG(st.st_mode) || expected != now)
            return tl::unexpected(QStringLiteral("The event was changed on disk by another program."));
        if (auto failed = m_fault ? m_fault(FileOperation::open) : std::nullopt)
            return tl::unexpected(*failed);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return tl::unexpected(QStringLiteral("The calendar file cannot be read."));
        item.before = file.readAll();
    }
    // For a new file `before` is still empty.
    auto after = job.change(item.before);
    if (!after)
        return tl::unexpected(after.error());
    item.after = *after;
    if (item.after.isEmpty()) {
        if (auto failed = m_fault ? m_fault(FileOperation::unlink) : std::nullopt)
            return tl::unexpected(*failed);
        if (::unlink(encoded.constData()) != 0)
            return tl::unexpected(QStringLiteral("The calendar file cannot be removed."));
    } else if (auto written = privatefile::write(path, item.after, m_steps); !written) {
        return tl::unexpected(written.error());
    }
    // Reached only after success; it records the new stamp, so the next write does not take this
    // one for another program's.
    wrote(job.file, encoded);
    return item;
}

tl::expected<void, QString> CalendarStoreWorker::writeCalendar(const QString& folder, bool create,
                                                               const QString& title, const QString& color)
{
    commitBurst();
    const QString path = m_root + u'/' + folder;
    // An existing folder is refused before anything is made, so the clean-up below can only touch
    // a folder made by this call.
    if (create && (QFileInfo::exists(path) || !privatefile::makeFolder(path)))
        return tl::unexpected(QStringLiteral("The calendar's folder cannot be made."));
    for (const auto& [name, text] :
         {std::pair{QStringLiteral("displayname"), title}, std::pair{QStringLiteral("color"), color}})
        if (auto written = privatefile::write(path + u'/' + name, text.toUtf8(), m_steps); !written) {
            // A calendar that could not be made whole is not left behind as an untitled one.
            if (create) {
                QFile::remove(path + QStringLiteral("/displayname"));
                QFile::remove(path + QStringLiteral("/color"));
                QDir().rmdir(path);
            }
            return tl::unexpected(written.error());
        }
    scan(m_root, m_windowStart, m_windowEnd);
    return {};
}

tl::expected<void, QString> CalendarStoreWorker::removeCalendar(const QString& folder)
{
    commitBurst();
    const QString path = m_root + u'/' + folder;
    struct stat st
    {
    };
    // lstat() makes a link to a folder fail here, so the removal cannot reach through it.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return tl::unexpected(QStringLiteral("The calendar's folder is not a plain folder."));
    const QStringList metadata{QStringLiteral("displayname"), QStringLiteral("color")};
    // Filled completely before the first removal, so a refusal leaves the folder untouched. For
    // a.ics, b.ics, color and displayname the order becomes b.ics, a.ics, color, displayname.
    QStringList doomed;
    // The wide filter matters: a hidden file, a dangling link or a socket must be seen to make the
    // call refuse.
    for (const QString& name : entries(path, QDir::AllEntries | QDir::Hidden | QDir::System)) {
        const QString entry = path + u'/' + name;
        const auto known = m_files.constFind(folder + u'/' + name);
        if (::lstat(QFile::encodeName(entry).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            !(metadata.contains(name) || (known != m_files.constEnd() && known->ours)))
            return tl::unexpected(QStringLiteral("The calendar's folder holds other files, so it is kept."));
        // Its name goes last: a removal cut short leaves a calendar still known as what it was, not an
        // untitled folder of its events.
        if (metadata.contains(name))
            doomed.append(entry);
        else
            doomed.prepend(entry);
    }
    if (auto removed = removeFiles(doomed); !removed)
        return removed;
    // rmdir removes only an empty folder, so a file that arrived after the check is not lost.
    if (!QDir().rmdir(path))
        return tl::unexpected(QStringLiteral("The calendar's folder cannot be removed."));
    scan(m_root, m_windowStart, m_windowEnd);
    return {};
}

tl::expected<QStringList, QString> CalendarStoreWorker::emptyCalendar(const QString& folder)
{
    commitBurst();
    QStringList doomed;
    QStringList kept;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        // Compares all that stands before the last slash: "work/home/a.ics" belongs to "work/home"
        // and not to "work".
        if (it.key().section(u'/', 0, -2) != folder)
            continue;
        if (it->ours)
            doomed.append(m_root + u'/' + it.key());
        else
            kept.append(it.key());
    }
    // QHash has no fixed order; sorting makes the removal and the returned list repeatable.
    doomed.sort();
    kept.sort();
    if (auto removed = removeFiles(doomed); !removed)
        return tl::unexpected(removed.error());
    scan(m_root, m_windowStart, m_windowEnd);
    return kept;
}

// Scans only on failure. After success the callers scan themselves, once their remaining steps are
// done.
tl::expected<void, QString> CalendarStoreWorker::removeFiles(const QStringList& doomed)
{
    for (const QString& entry : doomed) {
        if (auto failed = m_fault ? m_fault(FileOperation::unlink) : std::nullopt) {
            scan(m_root, m_windowStart, m_windowEnd); // what went is gone: the snapshot shows the rest
            return tl::unexpected(*failed);
        }
        if (!QFile::remove(entry)) {
            scan(m_root, m_windowStart, m_windowEnd);
            return tl::unexpected(QStringLiteral("The calendar's files cannot be removed."));
        }
    }
    return {};
}

void CalendarStoreWorker::scan(const QString& root, const QDateTime& windowStart, const QDateTime& windowEnd)
{
    // Also has to run before m_root changes below, because staged files belong to the old root.
    commitBurst(); // a scan sees every write handed over before it
    // Cleared after the commit, which may just have set it.
    m_scanOwed = false;
    bool changed = false;
    if (root != m_root || windowStart != m_windowStart || windowEnd != m_windowEnd) {
        // Cached events were expanded over the old window and keyed under the old root, so none
        // can be reused.
        m_files.clear();
        m_last.reset();
        m_root = root;
        m_windowStart = windowStart;
        m_windowEnd = windowEnd;
        changed = true;
    }
    // Empty when the root does not exist; the scan then still emits a snapshot, with no calendars
    // in it.
    m_canonicalRoot = QFileInfo(root).canonicalFilePath();

    auto snapshot = std::make_shared<CalendarSnapshot>();
    snapshot->writesSeen = m_writesSeen;
    snapshot->windowStart = windowStart;
    snapshot->windowEnd = windowEnd;
    QHash<QString, CachedFile> files;
    if (!m_canonicalRoot.isEmpty()) {
        snapshot->folders.append(root);
        // Taken from the resolved path, so a root that is a link is named after its target.
        const QString rootName = QFileInfo(m_canonicalRoot).fileName();
        bool rootIsSource = false;
        for (const QString& name : entries(root, QDir::Dirs)) {
            const QString folder = root + u'/' + name;
            if (!insideRoot(folder))
                continue;
            snapshot->folders.append(folder);
            // A folder of .ics files right in the root is a calendar of a source named like the root.
            if (!entries(folder, QDir::Files)
                     .filter(QRegularExpression(QStringLiteral("\\.ics$")))
                     .isEmpty()) {
                rootIsSource = true;
                snapshot->calendars.append(calendarAt(folder, name, rootName));
                // Such a folder is not searched deeper. home/a.ics makes a calendar "home" under
                // the root's source; work/team/b.ics makes a source "work" with the calendar
                // "work/team".
                continue;
            }
            snapshot->sources.append({name, name});
            for (const QString& calendarName : entries(folder, QDir::Dirs)) {
                const QString calendarFolder = folder + u'/' + calendarName;
                if (!insideRoot(calendarFolder))
                    continue;
                snapshot->folders.append(calendarFolder);
                snapshot->calendars.append(calendarAt(calendarFolder, name + u'/' + calendarName, name));
            }
        }
        // Added after the loop, so it appears once however many calendars lie right in the root.
        if (rootIsSource)
            snapshot->sources.append({rootName, rootName});
        std::sort(snapshot->sources.begin(), snapshot->sources.end(),
                  [](const StoreSource& a, const StoreSource& b) {
                      return a.sourceIdentifier < b.sourceIdentifier;
                  });
        std::stable_sort(snapshot->calendars.begin(), snapshot->calendars.end(),
                         [](const StoreCalendar& a, const StoreCalendar& b) {
                             if (a.sourceIdentifier != b.sourceIdentifier)
                                 return a.sourceIdentifier < b.sourceIdentifier;
                             return a.calendarIdentifier < b.calendarIdentifier;
                         });
        // Runs after the sorting, so the files and problems in the snapshot follow the order of
        // the calendars.
        for (const StoreCalendar& calendar : std::as_const(snapshot->calendars))
            readCalendar(*snapshot, root + u'/' + calendar.calendarIdentifier, calendar, files, changed);
    }
    // readCalendar() cannot notice a cached file that vanished; it shows in the count, say 3
    // cached and 2 found. Both comparisons need the old values, so they come before the
    // assignments below.
    if (files.size() != m_files.size() || snapshot->calendars != m_calendars)
        changed = true;
    m_files = std::move(files);
    // The stamps just read take over from those our own writes left.
    m_written.clear();
    m_calendars = snapshot->calendars;
    // Gets the previous snapshot, or null on the first scan and after a new root or window; m_last
    // may be replaced only afterwards.
    snapshot->finish(m_last.get());
    m_last = snapshot;
    // Emitted even when nothing changed, so a listener gets an answer to each scan.
    Q_EMIT scanned(std::move(snapshot), changed);
}

} // namespace kairu
