#pragma once

#include "app/automation/types/AppShortcutsUpdatable.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace kairu {

// One ready-made command: the intent it runs, the phrases that run it, its short title (a localisation
// key) and its symbol name.
struct AppShortcut
{
    QString intent;
    QStringList phrases;
    QString shortTitle;
    QString systemImageName;

    friend bool operator==(const AppShortcut&, const AppShortcut&) = default;
};

// The app's ready-made commands. No desktop here speaks or offers phrases, so they are handed out as data;
// each refresh of the category list (whose titles fill "${category}") is announced once.
class KairuAppShortcutsProvider final : public QObject, public AppShortcutsUpdatable
{
    Q_OBJECT

public:
    static QString applicationNameToken() { return QStringLiteral("${applicationName}"); }
    static QString shortcutTileColor() { return QStringLiteral("red"); }
    // The eight entries with the tokens as written.
    static const QList<AppShortcut>& appShortcuts();
    // The same with the application's name put in place of its token; "${category}" stays.
    static QList<AppShortcut> appShortcuts(const QString& applicationName);

    void updateAppShortcutParameters() override;

Q_SIGNALS:
    void appShortcutParametersChanged();
};

} // namespace kairu
