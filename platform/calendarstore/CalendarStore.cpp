#include "platform/calendarstore/CalendarStore.h"

#include "platform/calendarstore/CalendarStoreWorker.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QStandardPaths>

namespace kairu {

CalendarStore::CalendarStore(std::shared_ptr<UserDefaults> defaults, const Clock& clock, QObject* parent)
    : QObject(parent), m_defaults(std::move(defaults)), m_worker(new CalendarStoreWorker),
      m_snapshot(std::make_shared<CalendarSnapshot>())
{
    const QDateTime now = clock.now();
    m_windowStart = now.addYears(-1);
    m_windowEnd = now.addYears(2);
    m_thread.setObjectName(QStringLiteral("calendar store"));
    m_worker->moveToThread(&m_thread);
    connect(m_worker, &CalendarStoreWorker::scanned, this, &CalendarStore::onScanned);
    // Writers replace files by rename, which the folders' watches see.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &CalendarStore::requestScan);
    m_thread.start();
    m_lastStatus = status();
    reload();
}

CalendarStore::~CalendarStore()
{
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

QString CalendarStore::proposedFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/calendars");
}

QString CalendarStore::folder() const
{
    return m_defaults->stringForKey(folderKey()).value_or(QString());
}

CalendarAuthorizationStatus CalendarStore::status() const
{
    const QString path = folder();
    if (path.isEmpty())
        return CalendarAuthorizationStatus::notDetermined;
    const QFileInfo info(path);
    return info.isDir() && info.isReadable() && info.isExecutable() ? CalendarAuthorizationStatus::fullAccess
                                                                    : CalendarAuthorizationStatus::denied;
}

bool CalendarStore::readable() const
{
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
    if (const IndexedEvent* found = m_snapshot->find(eventIdentifier))
        return found->event;
    return std::nullopt;
}

QList<StoreEvent> CalendarStore::events(const EventPredicate& predicate)
{
    if (!readable())
        return {};
    if (predicate.start.isValid() && predicate.end.isValid() &&
        (predicate.start < m_windowStart || predicate.end > m_windowEnd)) {
        m_windowStart = std::min(m_windowStart, predicate.start);
        m_windowEnd = std::max(m_windowEnd, predicate.end);
        requestScan();
    }
    return m_snapshot->matching(predicate);
}

QList<StoreProblem> CalendarStore::problems() const
{
    return readable() ? m_snapshot->problems : QList<StoreProblem>{};
}

int CalendarStore::parseCount() const
{
    return m_worker->parseCount();
}

void CalendarStore::reload()
{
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
    if (statusChanged || hadData)
        Q_EMIT changed();
}

void CalendarStore::requestScan()
{
    if (m_scanning) {
        m_pending = true; // one more scan once this one is in
        return;
    }
    if (!readable()) {
        reload();
        return;
    }
    m_scanning = true;
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, root = folder(), start = m_windowStart, end = m_windowEnd] {
            worker->scan(root, start, end);
        },
        Qt::QueuedConnection);
}

void CalendarStore::onScanned(std::shared_ptr<const CalendarSnapshot> snapshot, bool changed)
{
    m_scanning = false;
    m_snapshot = std::move(snapshot);
    watch(m_snapshot->folders);
    const CalendarAuthorizationStatus now = status();
    const bool statusChanged = now != m_lastStatus;
    m_lastStatus = now;
    if (changed || statusChanged)
        Q_EMIT this->changed();
    if (m_pending) {
        m_pending = false;
        requestScan();
        return;
    }
    Q_EMIT idle();
}

void CalendarStore::watch(const QStringList& folders)
{
    const QStringList watched = m_watcher.directories();
    QStringList gone;
    for (const QString& path : watched)
        if (!folders.contains(path))
            gone.append(path);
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
