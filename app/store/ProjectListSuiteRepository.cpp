/*
 * Stores a project list as JSON under one defaults key and keeps a copy of values it cannot fully
 * decode. `get` returns the elements that decode, or the default list. `save` passes `storeJson` a
 * callback that inspects the present value and copies it to a backup key when `needsKeepingAside`
 * says so; a failed copy comes back as an error.
 */
#include "app/store/ProjectListSuiteRepository.h"

#include "app/store/ProjectListDecoding.h"
#include "platform/defaults/UserDefaultsRepository.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProjectSuite, "kairu.store.projects")

namespace kairu {

namespace {

// The stored value is worth keeping when it is there but does not read completely.
bool needsKeepingAside(const QVariant& stored)
{
    if (!stored.isValid())
        return false;
    // Anything but raw bytes is kept as well, because it cannot be decoded as a list.
    if (stored.typeId() != QMetaType::QByteArray)
        return true;
    return !decodeProjectList(stored.toByteArray()).isComplete();
}

} // namespace

ProjectListSuiteRepository::ProjectListSuiteRepository(QString key,
                                                       std::shared_ptr<UserDefaults> userDefaults,
                                                       QList<Project> defaultValue)
    : m_key(std::move(key)), m_userDefaults(std::move(userDefaults)), m_defaultValue(std::move(defaultValue))
{
}

QList<Project> ProjectListSuiteRepository::get() const
{
    const std::optional<QByteArray> data = m_userDefaults->dataForKey(m_key);
    if (!data)
        return m_defaultValue;
    ProjectListDecoding decoded = decodeProjectList(*data);
    // One good element among bad ones is still returned. Nothing is logged here; the warning comes
    // when a save makes the backup.
    if (!decoded.readable || (decoded.projects.isEmpty() && decoded.skipped > 0))
        return m_defaultValue;
    return std::move(decoded.projects);
}

SaveResult ProjectListSuiteRepository::save(const QList<Project>& value)
{
    return defaults::storeJson(*m_userDefaults, m_key, value, [this]() -> SaveResult {
        const QVariant stored = m_userDefaults->object(m_key);
        if (!needsKeepingAside(stored))
            return {};
        QString backupKey = m_key + QStringLiteral(".bak");
        // Earlier backups are not overwritten: with `.bak` and `.bak.1` taken, the loop stops at
        // `.bak.2`.
        for (int n = 1; m_userDefaults->object(backupKey).isValid(); ++n)
            backupKey = m_key + QStringLiteral(".bak.") + QString::number(n);
        if (!m_userDefaults->set(backupKey, stored))
            return tl::unexpected(
                StorageError{QStringLiteral("cannot keep the unreadable categories aside")});
        qCWarning(lcProjectSuite).noquote()
            << "The stored categories under" << m_key << "do not read completely; kept under" << backupKey;
        return {};
    });
}

} // namespace kairu
