/*
 * Picks the steps registered between two build numbers and runs them as a chain of futures, each
 * started after the one before has ended. The chain's state lives in a shared Run that its
 * continuations keep alive, so the manager itself is not needed once the chain has started. A
 * failed or cancelled step is logged and the chain moves on, so the returned future says that the
 * steps are over, not that they succeeded.
 */
#include "app/store/MigrationManager.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPromise>
#include <QRegularExpression>
#include <memory>

Q_LOGGING_CATEGORY(lcMigration, "kairu.migration")

namespace kairu {

namespace {

// The steps still to run, kept alive by the continuations until the last one finished.
struct Run
{
    QList<MigrationStep> steps;
    QPromise<void> done;

    void next(qsizetype index, const std::shared_ptr<Run>& self)
    {
        if (index >= steps.size()) {
            done.finish();
            return;
        }
        // Continuations come back to the GUI thread, where every step starts.
        QObject* gui = QCoreApplication::instance();
        // One of the two handlers advances the chain: a cancelled step skips `then` and reaches
        // `onCanceled`. Without the second handler, a cancelled step would leave `done`
        // unfinished.
        steps[index]()
            .then(gui,
                  [self, index](const MigrationStepResult& result) {
                      if (!result)
                          qCWarning(lcMigration).noquote() << "Migration failure" << result.error();
                      self->next(index + 1, self);
                  })
            .onCanceled(gui, [self, index] {
                // A step whose work was dropped counts as failed; the others still run.
                qCWarning(lcMigration) << "Migration failure: a step was cancelled";
                self->next(index + 1, self);
            });
    }
};

} // namespace

MigrationStep immediateStep(std::function<void()> body)
{
    return [body = std::move(body)] {
        body();
        return QtFuture::makeReadyFuture(MigrationStepResult{});
    };
}

std::optional<qint64> MigrationManager::parseBuildNumber(const QString& text)
{
    // Stricter than toLongLong, which would accept a leading space.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Digits alone can still exceed 64 bits: "99999999999999999999" passes the pattern and fails
    // here.
    if (!ok)
        return std::nullopt;
    return value;
}

QList<qint64> MigrationManager::dueBuildNumbers(qint64 currentVersion, qint64 lastVersion) const
{
    QList<qint64> due;
    // upperBound gives the first key above `lastVersion`. With keys 10, 20 and 30, last 10 and
    // current 25, only 20 is due. After a downgrade the first key found is already above
    // `currentVersion`, so nothing is due.
    for (auto it = m_migrationHashMap.upperBound(lastVersion);
         it != m_migrationHashMap.end() && it.key() <= currentVersion; ++it)
        due.append(it.key());
    return due;
}

QFuture<void> MigrationManager::startMigration(const QString& currentVersion,
                                               const QString& lastVersion) const
{
    // Compared as text before parsing, so equal texts that are no integers do not reach the qFatal
    // below.
    if (currentVersion == lastVersion)
        return QtFuture::makeReadyFuture();
    const auto current = parseBuildNumber(currentVersion);
    if (!current)
        qFatal("Serializing build number failed in migration");
    const auto last = parseBuildNumber(lastVersion);
    if (!last) {
        qCWarning(lcMigration).noquote()
            << "The stored build number" << lastVersion << "is no integer; no migration step runs";
        return QtFuture::makeReadyFuture();
    }

    auto run = std::make_shared<Run>();
    for (qint64 buildNumber : dueBuildNumbers(*current, *last))
        run->steps.append(m_migrationHashMap.value(buildNumber));
    QFuture<void> future = run->done.future();
    run->done.start();
    // With no due steps this finishes the promise at once, and the returned future is already
    // finished.
    run->next(0, run);
    return future;
}

} // namespace kairu
