#pragma once

#include "platform/desktopapps/DesktopEntry.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <optional>

namespace kairu {

// One reading of the installed applications, never changed once made: the entries by id with the look-ups a
// window's application is found by.
class DesktopApplications
{
public:
    struct Failure
    {
        QString path;
        QString reason;
    };

    // Reads every "*.desktop" below each of `applicationDirs`, the first folder winning for an id; a Hidden
    // entry hides the id from later folders too. Files that cannot be read go to `failures`.
    static DesktopApplications scan(const QStringList& applicationDirs, const QStringList& locales,
                                    QList<Failure>* failures = nullptr);
    // The same from entries already read, in order of precedence.
    static DesktopApplications fromEntries(const QList<DesktopEntry>& entries);

    // Installed entries only: never a Hidden one.
    std::optional<DesktopEntry> entry(const QString& id) const;
    std::optional<DesktopEntry> byIdIgnoringCase(const QString& id) const;
    std::optional<DesktopEntry> byStartupWMClass(const QString& wmClass) const;
    // An entry whose Exec program is `executable` (an absolute path) or, for a bare program name, whose name
    // is the executable's file name.
    std::optional<DesktopEntry> byExecutable(const QString& executable) const;
    qsizetype size() const { return m_byId.size(); }
    // The entries a user picks from: installed and not NoDisplay, by name (case ignored), then by id.
    QList<DesktopEntry> visibleEntries() const;
    // Every folder read, sub-folders included, to watch for changes.
    const QStringList& folders() const { return m_folders; }

private:
    QHash<QString, DesktopEntry> m_byId;
    QHash<QString, QString> m_idByLowerId;
    QHash<QString, QString> m_idByLowerWmClass;
    QHash<QString, QString> m_idByExecPath;
    QHash<QString, QString> m_idByExecName;
    QStringList m_folders;
};

} // namespace kairu
