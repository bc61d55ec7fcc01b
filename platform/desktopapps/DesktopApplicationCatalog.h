#pragma once

#include "platform/desktopapps/DesktopApplications.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <memory>

namespace kairu {

// The installed applications, read on a worker and read again when one of their folders changes. GUI thread.
class DesktopApplicationCatalog final : public QObject
{
    Q_OBJECT

public:
    explicit DesktopApplicationCatalog(QStringList applicationDirs = standardDirectories(),
                                       QStringList locales = userLocales(), QObject* parent = nullptr);

    // Starts the first reading.
    void start();
    // The latest reading; empty until the first one is done.
    std::shared_ptr<const DesktopApplications> applications() const { return m_applications; }

    // XDG_DATA_HOME then XDG_DATA_DIRS, each with "applications", then flatpak's exports when the data
    // folders do not name them.
    static QStringList standardDirectories();
    // The locale keys of the user's language, from LC_ALL, LC_MESSAGES or LANG.
    static QStringList userLocales();

Q_SIGNALS:
    // A reading finished and `applications()` holds it.
    void loaded();

private:
    void load();
    void finish(const DesktopApplications& applications, const QList<DesktopApplications::Failure>& failures);

    QStringList m_dirs;
    QStringList m_locales;
    std::shared_ptr<const DesktopApplications> m_applications = std::make_shared<DesktopApplications>();
    QFileSystemWatcher m_watcher;
    QSet<QString> m_logged;
    bool m_loading = false;
    bool m_again = false;
};

} // namespace kairu
