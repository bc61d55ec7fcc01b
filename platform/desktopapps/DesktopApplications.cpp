/*
 * Turns folders of desktop files into an immutable set of entries with several indexes for finding
 * the application behind a window or process. scan() walks the folders in order of precedence,
 * parses each candidate and passes the entries to fromEntries(), which drops hidden ones and fills
 * the hashes. The secondary hashes hold ids, not entries, so their look-ups end in entry(), which
 * reads the one table of full entries.
 */
#include "platform/desktopapps/DesktopApplications.h"

#include "platform/desktopapps/DesktopEntryParser.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace kairu {

namespace {

// Readers stop here: a desktop file is a few kilobytes, so a larger one is not read at all.
constexpr qint64 readLimit = DesktopEntryParser::maxSize + 1;

} // namespace

DesktopApplications DesktopApplications::scan(const QStringList& applicationDirs, const QStringList& locales,
                                              QList<Failure>* failures)
{
    QList<DesktopEntry> entries;
    QSet<QString> seen;
    QStringList folders;
    for (const QString& dir : applicationDirs) {
        const QString root = QDir::cleanPath(dir);
        if (!QFileInfo(root).isDir())
            continue;
        folders << root;
        QDirIterator it(root, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Readable,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        QStringList files;
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            if (info.isDir())
                folders << path;
            else if (path.endsWith(QLatin1String(".desktop")))
                files << path;
        }
        // Directory iteration has no fixed order, and two files can give one id: "a-b.desktop" and
        // "a/b.desktop" are both "a-b". Sorting makes the same file win in each reading, here
        // "a-b.desktop", as "-" sorts before "/".
        files.sort();
        for (const QString& path : files) {
            // Below the root "/usr/share/applications", the file "kde/foo.desktop" leaves
            // "kde/foo.desktop" here, then "kde/foo" and at last the id "kde-foo".
            QString id = path.mid(root.size() + 1);
            id.chop(int(sizeof(".desktop") - 1));
            id.replace(u'/', u'-');
            if (seen.contains(id))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                if (failures)
                    failures->append({path, file.errorString()});
                continue;
            }
            const auto entry = DesktopEntryParser::parse(file.read(readLimit), id, locales);
            if (!entry) {
                if (failures)
                    failures->append({path, entry.error()});
                continue;
            }
            // Marked after a successful parse, so a file that cannot be opened or parsed does not
            // keep a later folder from supplying the id. A Hidden entry parses and is marked too,
            // which is how it masks the later ones.
            seen.insert(id);
            entries.append(*entry);
        }
    }
    DesktopApplications result = fromEntries(entries);
    result.m_folders = folders;
    return result;
}

DesktopApplications DesktopApplications::fromEntries(const QList<DesktopEntry>& entries)
{
    DesktopApplications result;
    QSet<QString> seen;
    for (const DesktopEntry& entry : entries) {
        if (seen.contains(entry.id))
            continue;
        // Comes before the hidden test: a hidden entry must claim its id, or the next entry with
        // that id would appear as installed.
        seen.insert(entry.id);
        if (entry.hidden)
            continue; // deleted, and masks the same id further down the folders
        result.m_byId.insert(entry.id, entry);
        result.m_idByLowerId.insert(entry.id.toLower(), entry.id);
        if (!entry.startupWMClass.isEmpty())
            result.m_idByLowerWmClass.insert(entry.startupWMClass.toLower(), entry.id);
        // An absolute program is indexed by its cleaned path and a bare name by itself. A relative
        // path such as "bin/app" goes into neither hash, so byExecutable() does not find that
        // entry.
        if (entry.execProgram.startsWith(u'/'))
            result.m_idByExecPath.insert(QDir::cleanPath(entry.execProgram), entry.id);
        else if (!entry.execProgram.isEmpty() && !entry.execProgram.contains(u'/'))
            result.m_idByExecName.insert(entry.execProgram, entry.id);
    }
    return result;
}

std::optional<DesktopEntry> DesktopApplications::entry(const QString& id) const
{
    const auto it = m_byId.constFind(id);
    return it == m_byId.cend() ? std::nullopt : std::optional(*it);
}

QList<DesktopEntry> DesktopApplications::visibleEntries() const
{
    QList<DesktopEntry> entries;
    for (const DesktopEntry& entry : m_byId)
        if (!entry.noDisplay)
            entries.append(entry);
    // The hash yields entries in arbitrary order; the id as second criterion gives entries with
    // equal names a fixed order.
    std::sort(entries.begin(), entries.end(), [](const DesktopEntry& a, const DesktopEntry& b) {
        const int byName = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.id < b.id;
    });
    return entries;
}

std::optional<DesktopEntry> DesktopApplications::byIdIgnoringCase(const QString& id) const
{
    const auto it = m_idByLowerId.constFind(id.toLower());
    return it == m_idByLowerId.cend() ? std::nullopt : entry(*it);
}

std::optional<DesktopEntry> DesktopApplications::byStartupWMClass(const QString& wmClass) const
{
    const auto it = m_idByLowerWmClass.constFind(wmClass.toLower());
    return it == m_idByLowerWmClass.cend() ? std::nullopt : entry(*it);
}

std::optional<DesktopEntry> DesktopApplications::byExecutable(const QString& executable) const
{
    if (executable.isEmpty())
        return std::nullopt;
    // The full path is the stronger match and is tried first. For "/usr/bin/firefox" with an entry
    // whose Exec is just "firefox", this misses and the file name below finds it.
    if (const auto it = m_idByExecPath.constFind(QDir::cleanPath(executable)); it != m_idByExecPath.cend())
        return entry(*it);
    const QString name = QFileInfo(executable).fileName();
    if (const auto it = m_idByExecName.constFind(name); it != m_idByExecName.cend())
        return entry(*it);
    return std::nullopt;
}

} // namespace kairu
