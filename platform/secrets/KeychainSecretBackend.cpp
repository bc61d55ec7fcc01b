/*
 * Reads and writes secrets through QtKeychain jobs, which answer with a finished signal. readAll()
 * makes that a blocking call by running an event loop for each key in turn, while write() returns
 * once its job is started and reports through the callback. Both turn error codes into texts with
 * keychainErrorText().
 */
#include "platform/secrets/KeychainSecretBackend.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace kairu {

namespace {

QString keychainErrorText(QKeychain::Error error)
{
    // QtKeychain's own texts may quote the entry; ours name only the kind of failure.
    switch (error) {
    case QKeychain::NoBackendAvailable:
        return QStringLiteral("no secret service available");
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return QStringLiteral("access to the secret service denied");
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::OtherError:
    case QKeychain::NotImplemented:
    case QKeychain::EntryNotFound:
    case QKeychain::NoError:
        break;
    }
    return QStringLiteral("the secret service failed (error %1)").arg(int(error));
}

} // namespace

bool KeychainSecretBackend::serviceAvailable()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // interface() gives null on a bus that is not connected, hence the checks before it is used.
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
}

tl::expected<QHash<QString, QString>, QString> KeychainSecretBackend::readAll(const QStringList& keys)
{
    QHash<QString, QString> values;
    for (const QString& key : keys) {
        QKeychain::ReadPasswordJob job(m_service);
        // The job lives on the stack, so it must not delete itself when it finishes.
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        job.setKey(key);
        QEventLoop loop;
        // The signal may come from within start(). A quit() before exec() has no effect, so
        // without this flag the loop would then wait for an answer already given.
        bool finished = false;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
            finished = true;
            loop.quit();
        });
        job.start();
        if (!finished)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (job.error() == QKeychain::EntryNotFound)
            continue;
        // One failing key fails the whole read and drops the values gathered so far, whereas a
        // missing entry is just skipped.
        if (job.error() != QKeychain::NoError)
            return tl::unexpected(keychainErrorText(job.error()));
        values.insert(key, job.textData());
    }
    return values;
}

void KeychainSecretBackend::write(const QString& key, const QString& value, WriteDone done)
{
    // QtKeychain runs its jobs one after another, so two writes of one key land in the order given.
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    // Auto-delete stays at its default here, so the job outlives this function and frees itself
    // after the signal, along with the callback it holds.
    QObject::connect(job, &QKeychain::Job::finished, job, [done = std::move(done)](QKeychain::Job* finished) {
        done(finished->error() == QKeychain::NoError
                 ? std::nullopt
                 : std::optional<QString>(keychainErrorText(finished->error())));
    });
    job->start();
}

} // namespace kairu
