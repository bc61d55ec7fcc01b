#pragma once

#include "platform/autostart/LoginItem.h"

#include <QStringList>

class QFileSystemWatcher;

namespace kairu {

// The login item as the desktop's autostart folder holds it: `<configHome>/autostart/<id>.desktop`. It is
// enabled while that entry exists and is neither hidden nor switched off by the GNOME key; disabling
// removes it, or hides an entry of the same name that the system's folders (`configDirs`) install. The
// folder is watched, so an edit made elsewhere moves the state.
class XdgAutostartLoginItem final : public LoginItem
{
    Q_OBJECT

public:
    // An empty `configHome` or `configDirs` takes the XDG variables (or their defaults) of the process.
    XdgAutostartLoginItem(const QString& id, const QString& program, QString configHome = {},
                          QStringList configDirs = {}, QObject* parent = nullptr);

    bool isEnabled() const override { return m_enabled; }
    tl::expected<void, QString> setEnabled(bool enabled) override;

    QString entryPath() const;

    // `program` as one argument of a desktop entry's Exec key, quoted and escaped where it needs to be.
    static QString execArgument(const QString& program);

private:
    bool readEnabled() const;
    bool systemEntryExists() const;
    tl::expected<void, QString> write(const QByteArray& contents);
    void refresh();
    void watch();

    QString m_id;
    QString m_program;
    QString m_configHome;
    QStringList m_configDirs;
    bool m_enabled = false;
    QFileSystemWatcher* m_watcher;
};

} // namespace kairu
