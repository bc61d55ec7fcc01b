/*
 * Turns starting at login on and off by writing or removing one desktop entry in the user's
 * autostart folder. The entry on disk is the truth and `m_enabled` is a copy of it: setEnabled()
 * changes the file and then calls refresh(), and the file watcher calls refresh() too, so both
 * paths meet where the copy is compared and `enabledChanged` is emitted. refresh() also sets the
 * watches anew, because the file and even its folder can come and go.
 */
#include "platform/autostart/XdgAutostartLoginItem.h"

#include "platform/files/XdgDirectories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSaveFile>

namespace kairu {

namespace {

const QString markKey = QStringLiteral("X-Kairu-LoginItem");

// The keys of the entry's [Desktop Entry] group.
QHash<QString, QString> desktopEntryKeys(const QString& path)
{
    // A file that cannot be opened gives an empty table. A key that occurs twice keeps its last
    // value.
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // A header of another group switches the reading off again, so a key of the same name in a
        // later group cannot replace the main one.
        if (line.startsWith(u'['))
            inGroup = line == u"[Desktop Entry]";
        else if (inGroup && !line.startsWith(u'#')) {
            const qsizetype equals = line.indexOf(u'=');
            // Splits at the first equals sign, so `Exec=app --x=1` gives the value `app --x=1`. A
            // line without a key before the sign is skipped.
            if (equals > 0)
                keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
        }
    }
    return keys;
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(const QString& id, const QString& program, QString configHome,
                                             QStringList configDirs, QObject* parent)
    : LoginItem(parent), m_id(id), m_program(program),
      m_configHome(configHome.isEmpty()
                       ? xdg::baseDirectory("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"))
                       : std::move(configHome)),
      m_configDirs(configDirs.isEmpty() ? xdg::directoryList("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")})
                                        : std::move(configDirs)),
      m_watcher(new QFileSystemWatcher(this))
{
    // Read before the signals are connected, so the state found at the start is not announced as a
    // change.
    m_enabled = readEnabled();
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &XdgAutostartLoginItem::refresh);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &XdgAutostartLoginItem::refresh);
    watch();
}

QString XdgAutostartLoginItem::entryPath() const
{
    return m_configHome + QStringLiteral("/autostart/") + m_id + QStringLiteral(".desktop");
}

QString XdgAutostartLoginItem::execArgument(const QString& program)
{
    // One of these characters anywhere puts the whole argument in quotes; a program without them
    // is passed on as it is, but for percent signs.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString argument;
    bool quoted = false;
    for (const QChar c : program) {
        quoted = quoted || reserved.contains(c);
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            argument += u'\\';
        argument += c;
    }
    // The escapes above only count inside quotes.
    if (!quoted)
        argument = program;
    else
        argument = u'"' + argument + u'"';
    // Field codes start with a percent sign; the key's value is an escaped string.
    argument.replace(u'%', QStringLiteral("%%"));
    // Comes last, so it also doubles the backslashes added above: `/opt/a$b` becomes `"/opt/a\$b"`
    // and then `"/opt/a\\$b"`. A reader undoes the string's escapes first and the quoting after.
    argument.replace(u'\\', QStringLiteral("\\\\"));
    return argument;
}

bool XdgAutostartLoginItem::readEnabled() const
{
    if (!QFileInfo::exists(entryPath()))
        return false;
    const QHash<QString, QString> keys = desktopEntryKeys(entryPath());
    // An absent key counts as not switched off, so a plain entry without either key is enabled.
    return keys.value(QStringLiteral("Hidden")) != u"true" &&
           keys.value(QStringLiteral("X-GNOME-Autostart-enabled")) != u"false";
}

bool XdgAutostartLoginItem::systemEntryExists() const
{
    for (const QString& dir : m_configDirs)
        if (QFileInfo::exists(dir + QStringLiteral("/autostart/") + m_id + QStringLiteral(".desktop")))
            return true;
    return false;
}

tl::expected<void, QString> XdgAutostartLoginItem::setEnabled(bool enabled)
{
    // Starts out as success, which is also the answer when disabling finds no entry to remove.
    tl::expected<void, QString> result;
    if (enabled) {
        const QString name =
            QCoreApplication::applicationName().isEmpty() ? m_id : QCoreApplication::applicationName();
        result = write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n%3=true\n")
                           .arg(name, execArgument(m_program), markKey)
                           .toUtf8());
    } else if (systemEntryExists()) {
        // Removing ours would let the system's entry start the app again.
        result = write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nHidden=true\n%2=true\n")
                           .arg(m_id, markKey)
                           .toUtf8());
    } else if (QFileInfo::exists(entryPath()) && !QFile::remove(entryPath())) {
        result = tl::unexpected(QStringLiteral("Could not remove %1.").arg(entryPath()));
    }
    // Runs after a failure too, so the state follows what is on the disk, and a change is
    // announced before the caller gets the result.
    refresh();
    return result;
}

tl::expected<void, QString> XdgAutostartLoginItem::write(const QByteArray& contents)
{
    const QString folder = QFileInfo(entryPath()).absolutePath();
    if (!QDir().mkpath(folder))
        return tl::unexpected(QStringLiteral("Could not create the folder %1.").arg(folder));
    // The new contents reach the entry's place at commit(); a failure before that leaves an
    // existing entry as it was.
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit())
        return tl::unexpected(QStringLiteral("Could not write %1: %2").arg(entryPath(), file.errorString()));
    return {};
}

void XdgAutostartLoginItem::refresh()
{
    // Watches first and reads second: an edit that falls between the two is either read here or
    // reported by the new watch.
    watch();
    const bool enabled = readEnabled();
    // One change can arrive twice, from setEnabled() and from the watcher; the second finds
    // nothing new and stays silent.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged(m_enabled);
}

void XdgAutostartLoginItem::watch()
{
    // An atomic save replaces the file, and the folder may come later: watch what exists now.
    QStringList paths;
    QString folder = QFileInfo(entryPath()).absolutePath();
    // Climbs to the nearest folder that exists: without `~/.config/autostart` it is `~/.config`,
    // whose change then leads here again. The root is its own parent, which ends the loop.
    while (!QFileInfo(folder).isDir() && QFileInfo(folder).absolutePath() != folder)
        folder = QFileInfo(folder).absolutePath();
    paths << folder;
    if (QFileInfo::exists(entryPath()))
        paths << entryPath();
    // Taken off and added again, because the watcher lets go of a file that was replaced or
    // removed even when a new one has the same name.
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    for (const QString& path : paths)
        if (QFileInfo::exists(path))
            m_watcher->addPath(path);
}

} // namespace kairu
