#include "app/store/ProjectListDiskStorage.h"

#include "app/store/ProjectListDecoding.h"
#include "platform/defaults/DiskValueStorage.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProjectFile, "kairu.store.projects")

namespace kairu {

ProjectListDiskStorage::ProjectListDiskStorage(QString folder, QList<Project> defaultValue)
    : m_folder(std::move(folder)), m_defaultValue(std::move(defaultValue))
{
}

QList<Project> ProjectListDiskStorage::get() const
{
    const auto bytes = diskstorage::load(m_folder, StorageKey::Projects);
    if (!bytes)
        return m_defaultValue;
    ProjectListDecoding decoded = decodeProjectList(*bytes);
    if (!decoded.readable || (decoded.projects.isEmpty() && decoded.skipped > 0)) {
        qCWarning(lcProjectFile) << "The category file does not read; it is kept aside at the next save";
        return m_defaultValue;
    }
    if (decoded.skipped > 0)
        qCWarning(lcProjectFile) << decoded.skipped
                                 << "stored categories do not read; the file is kept aside at the next save";
    return std::move(decoded.projects);
}

SaveResult ProjectListDiskStorage::save(const QList<Project>& value)
{
    const auto encoded = encoder().encode(value);
    const auto complete = [](const QByteArray& bytes) { return decodeProjectList(bytes).isComplete(); };
    if (!encoded || !diskstorage::store(m_folder, StorageKey::Projects, *encoded, complete))
        diskstorage::printStorageFailed();
    return {};
}

} // namespace kairu
