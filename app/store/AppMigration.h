#pragma once

#include "app/store/MigrationManager.h"

#include <QFuture>
#include <functional>
#include <memory>

namespace kairu {

class LocalDataRebuildable;
class MigrationPreferenceSettable;
class OnboardingStateSettable;
class SheetNavigatable;
class UserDefaults;

// The app's start-up migration: runs the steps due between the build number stored under "lastVersion"
// and the current one, opens the what's-new sheet when the leading part of the build number grew, and
// records the current build number. Only the app runs it, once per start, on the GUI thread.
class AppMigration
{
public:
    struct Operations
    {
        MigrationPreferenceSettable& preferences;
        LocalDataRebuildable& rebuilder;
        OnboardingStateSettable& sessionMachine;
        // Stores the daily-reminder repository's default value through that repository.
        std::function<void()> storeDefaultDailyReminders;
    };

    inline static const QString lastVersionKey = QStringLiteral("lastVersion");

    AppMigration(std::shared_ptr<UserDefaults> defaults, SheetNavigatable& sheetNavigatable,
                 Operations operations);

    // The steps by build number, 10500 to 21100.
    static QMap<qint64, MigrationStep> steps(const Operations& operations);
    // The build number of this build ("CFBundleVersion"); stops the process when the build has none.
    static QString getCurrentVersion();
    // The stored build number, "00000" when absent or empty.
    QString lastVersion() const;
    // Whether the sheet opens: the first three characters of `lastVersion` sort before those of
    // `currentVersion` (as text, not as numbers).
    static bool shouldShowWhatsNew(const QString& currentVersion, const QString& lastVersion);

    // Finishes after "lastVersion" holds `currentVersion`. The object must outlive the returned future.
    QFuture<void> startMigration(const QString& currentVersion = getCurrentVersion());

private:
    std::shared_ptr<UserDefaults> m_defaults;
    SheetNavigatable& m_sheetNavigatable;
    Operations m_operations;
};

} // namespace kairu
