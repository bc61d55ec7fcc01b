/*
 * Maps build numbers to migration steps and runs them through MigrationManager, using the last
 * recorded build number as the starting point. Most steps set one or two preferences, while the
 * later ones wait for data rebuilds. When the manager's future finishes, a continuation on the
 * application object's thread decides about the what's-new sheet and then stores the current build
 * number.
 */
#include "app/store/AppMigration.h"

#include "Environment/ProcessEnvironment.h"
#include "app/main/types/SheetNavigatable.h"
#include "app/main/types/SheetType.h"
#include "app/store/MigrationOperations.h"
#include "platform/defaults/UserDefaults.h"

#include <QCoreApplication>

namespace kairu {

namespace {

// Adapts work that yields no value to the step signature: the step's future finishes with a
// default result only after the work's own future has finished.
MigrationStep awaited(std::function<QFuture<void>()> work)
{
    return [work = std::move(work)] { return work().then([] { return MigrationStepResult{}; }); };
}

} // namespace

AppMigration::AppMigration(std::shared_ptr<UserDefaults> defaults, SheetNavigatable& sheetNavigatable,
                           Operations operations)
    : m_defaults(std::move(defaults)), m_sheetNavigatable(sheetNavigatable),
      m_operations(std::move(operations))
{
}

QMap<qint64, MigrationStep> AppMigration::steps(const Operations& operations)
{
    // The steps capture the objects behind these references, not the Operations struct, so the
    // struct may go away but the objects must live until the last step has run.
    MigrationPreferenceSettable& prefs = operations.preferences;
    LocalDataRebuildable& rebuilder = operations.rebuilder;
    OnboardingStateSettable& sessionMachine = operations.sessionMachine;
    const auto noChange = immediateStep([] {});
    return {
        {10500, immediateStep([store = operations.storeDefaultDailyReminders] {
             // An empty function is allowed and makes the step do nothing; calling it unchecked
             // would throw.
             if (store)
                 store();
         })},
        {10600, immediateStep([&prefs] { prefs.setShowIconOnDock(true); })},
        {10700, immediateStep([&prefs] { prefs.setShowDurationOnMenuBar(true); })},
        {10800, immediateStep([&prefs] { prefs.setSnapTimerMinuteOnDragChange(5); })},
        {10802, immediateStep([&prefs] { prefs.setShowWindowOnTopWhenTimerEnds(true); })},
        {10900, noChange},
        {11000, immediateStep([&prefs] {
             prefs.setPlayBackgroundNoiseOnSession(true);
             prefs.setKeepWindowFloatingOnRest(true);
         })},
        {20000, immediateStep([&prefs] {
             prefs.setSessionWhiteNoiseVolume(0.3f);
             prefs.setBreakWhiteNoiseVolume(0.5f);
         })},
        {20100, noChange},
        {20210, noChange},
        {20300, noChange},
        {20500, immediateStep([&prefs] { prefs.setDisableAnimation(false); })},
        {20600, immediateStep([&prefs] { prefs.setDefaultCalendarDurationMinute(30); })},
        {20700, awaited([&rebuilder] { return rebuilder.rebuildProject(); })},
        {21100, awaited([&rebuilder, &sessionMachine] {
             // Set before the rebuild is started, so the state change does not wait for it.
             sessionMachine.setOnboardingState();
             // The migration goes on whatever the rebuild's outcome.
             return QFuture<void>(rebuilder.rebuildAllData());
         })},
    };
}

QString AppMigration::getCurrentVersion()
{
    const auto version = ProcessEnv::infoValue(QStringLiteral("CFBundleVersion"));
    if (!version)
        qFatal("Application currentVersion is not valid");
    return *version;
}

QString AppMigration::lastVersion() const
{
    const QString stored = m_defaults->stringForKey(lastVersionKey).value_or(QString());
    // On a first start the prefix is therefore "000", which sorts before one such as "211", and
    // the sheet opens.
    return stored.isEmpty() ? QStringLiteral("00000") : stored;
}

bool AppMigration::shouldShowWhatsNew(const QString& currentVersion, const QString& lastVersion)
{
    // Going from "20700" to "21100" compares "207" with "211" and gives true; "21100" to "21105"
    // compares equal prefixes and gives false.
    const QString lastPrefix = lastVersion.left(3);
    const QString currentPrefix = currentVersion.left(3);
    return lastPrefix != currentPrefix && lastPrefix < currentPrefix;
}

QFuture<void> AppMigration::startMigration(const QString& currentVersion)
{
    // Read once up front, so the steps and the sheet decision work from the same old value.
    const QString last = lastVersion();
    const MigrationManager manager(steps(m_operations));
    return manager.startMigration(currentVersion, last)
        .then(QCoreApplication::instance(), [this, currentVersion, last] {
            if (shouldShowWhatsNew(currentVersion, last))
                m_sheetNavigatable.navigateToSheet(SheetType::whatsNew());
            // Written last, after the migration. If the manager's future is cancelled or ends in
            // an exception, this continuation is skipped and the old number stays, so the next
            // start begins from it again.
            m_defaults->setString(lastVersionKey, currentVersion);
        });
}

} // namespace kairu
