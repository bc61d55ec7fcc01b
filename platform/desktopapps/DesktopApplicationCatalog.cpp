/*
 * Keeps a list of the installed desktop applications by scanning their folders on a background
 * pool, and scans again whenever a watched folder changes. start() and the folder watcher both
 * lead to load(), which hands the scan to a worker and passes the result on to finish(). finish()
 * logs new failures, extends the watch list, publishes the reading and emits loaded(). The flags
 * m_loading and m_again keep one scan running at a time and remember that another is due.
 */
#include "platform/desktopapps/DesktopApplicationCatalog.h"

#include "platform/desktopapps/DesktopEntryParser.h"
#include "platform/files/XdgDirectories.h"
#include "platform/time/BackgroundPool.h"
#include "platform/time/WhenFinished.h"

#include <QDir>
#include <QFuture>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(lcDesktopApps, "kairu.desktopapps")

struct Reading
{
    DesktopApplications applications;
    QList<DesktopApplications::Failure> failures;
};

} // namespace

DesktopApplicationCatalog::DesktopApplicationCatalog(QStringList applicationDirs, QStringList locales,
                                                     QObject* parent)
    : QObject(parent), m_dirs(std::move(applicationDirs)), m_locales(std::move(locales))
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { load(); });
}

void DesktopApplicationCatalog::start()
{
    load();
}

void DesktopApplicationCatalog::load()
{
    // A change while a reading runs may have been missed by it: read once more when it ends.
    if (m_loading) {
        m_again = true;
        return;
    }
    m_loading = true;
    // The worker gets its own copies of the folders and locales, so it touches no member of the
    // catalog while it runs.
    auto reading = QtConcurrent::run(BackgroundPool::shared(), [dirs = m_dirs, locales = m_locales] {
        Reading result;
        result.applications = DesktopApplications::scan(dirs, locales, &result.failures);
        return result;
    });
    whenFinished(reading, this, [this](const QFuture<Reading>& done) {
        const Reading& result = done.result();
        finish(result.applications, result.failures);
    });
}

void DesktopApplicationCatalog::finish(const DesktopApplications& applications,
                                       const QList<DesktopApplications::Failure>& failures)
{
    // Cleared before the load() at the end, which would otherwise just set m_again and start
    // nothing.
    m_loading = false;
    for (const auto& failure : failures) {
        const QString line = failure.path + QStringLiteral(": ") + failure.reason;
        // A file that stays broken fails in every reading; remembering the line logs it once per
        // catalog, and a new reason for the same path is logged again.
        if (!m_logged.contains(line)) {
            m_logged.insert(line);
            qCWarning(lcDesktopApps).noquote() << "desktop entry skipped," << line;
        }
    }
    // Folders made since the last reading are watched from now on; removed ones fall out of the watcher.
    const QStringList watched = m_watcher.directories();
    QStringList fresh;
    for (const QString& folder : applications.folders())
        if (!watched.contains(folder))
            fresh << folder;
    if (!fresh.isEmpty())
        m_watcher.addPaths(fresh);
    m_applications = std::make_shared<const DesktopApplications>(applications);
    Q_EMIT loaded();
    // However many changes came in during the reading, one more reading covers them all.
    if (std::exchange(m_again, false))
        load();
}

QStringList DesktopApplicationCatalog::standardDirectories()
{
    const QString home =
        xdg::baseDirectory("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
    QStringList data = QStringList{home} +
                       xdg::directoryList("XDG_DATA_DIRS",
                                          {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    const QStringList flatpaks{QString(home + QStringLiteral("/flatpak/exports/share")),
                               QStringLiteral("/var/lib/flatpak/exports/share")};
    for (const QString& flatpak : flatpaks)
        if (!data.contains(QDir::cleanPath(flatpak)))
            data << QDir::cleanPath(flatpak);
    QStringList result;
    for (const QString& dir : data)
        result << QDir::cleanPath(dir + QStringLiteral("/applications"));
    result.removeDuplicates();
    return result;
}

QStringList DesktopApplicationCatalog::userLocales()
{
    // The first variable that is not empty decides, even when it yields no keys: LC_ALL=C with
    // LANG=de_AT.UTF-8 gives an empty list, and entries then keep their plain Name.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return DesktopEntryParser::localeKeys(value);
    }
    return {};
}

} // namespace kairu
