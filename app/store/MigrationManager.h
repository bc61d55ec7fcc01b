#pragma once

#include <QFuture>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

// One migration step: starts on the GUI thread and finishes with nothing or with why it failed.
using MigrationStepResult = tl::expected<void, QString>;
using MigrationStep = std::function<QFuture<MigrationStepResult>()>;

// A step that finishes as soon as `body` returns.
MigrationStep immediateStep(std::function<void()> body);

// Runs, one after the other and in ascending order, the steps registered for the build numbers after the
// last one the app ran as, up to the current one.
class MigrationManager
{
public:
    explicit MigrationManager(QMap<qint64, MigrationStep> migrationHashMap)
        : m_migrationHashMap(std::move(migrationHashMap))
    {
    }

    const QMap<qint64, MigrationStep>& migrationHashMap() const { return m_migrationHashMap; }
    void setMigrationHashMap(QMap<qint64, MigrationStep> map) { m_migrationHashMap = std::move(map); }

    // Finishes when every due step has. Equal texts run nothing. A current build number that is no integer
    // stops the process; a stored one that is no integer (a marketing version, say) is logged and runs
    // nothing, so the app still starts. A failing step is logged and the next one runs. Call on the GUI
    // thread; continuations come back to it.
    QFuture<void> startMigration(const QString& currentVersion, const QString& lastVersion) const;

    // Decimal digits with an optional leading sign and nothing else, within 64 bits.
    static std::optional<qint64> parseBuildNumber(const QString& text);
    // The build numbers k with lastVersion < k <= currentVersion, ascending.
    QList<qint64> dueBuildNumbers(qint64 currentVersion, qint64 lastVersion) const;

private:
    QMap<qint64, MigrationStep> m_migrationHashMap;
};

} // namespace kairu
