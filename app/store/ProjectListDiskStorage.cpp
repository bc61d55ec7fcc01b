/*
 * Keeps a project list as JSON in a DiskValueFile that `get`, `save` and `saveAndWrite` share.
 * Both saves encode first, so a list that fails to encode does not reach the file, and pass
 * `readsCompletely` along with the bytes as the test for contents that can be replaced without
 * loss. `get` uses the same decoder and falls back to the default list.
 */
#include "app/store/ProjectListDiskStorage.h"

#include "app/store/ProjectListDecoding.h"
#include "platform/defaults/DiskValueStorage.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProjectFile, "kairu.store.projects")

namespace kairu {

namespace {

bool readsCompletely(const QByteArray& bytes)
{
    return decodeProjectList(bytes).isComplete();
}

} // namespace

ProjectListDiskStorage::ProjectListDiskStorage(QString folder, QList<Project> defaultValue)
    : m_folder(std::move(folder)), m_defaultValue(std::move(defaultValue)),
      m_file(DiskValueFile::at(diskstorage::filePath(m_folder, StorageKey::Projects)))
{
}

QList<Project> ProjectListDiskStorage::get() const
{
    const auto bytes = m_file->load();
    if (!bytes)
        return m_defaultValue;
    ProjectListDecoding decoded = decodeProjectList(*bytes);
    // An empty array is a valid saved list and is returned as such. The default is used only for
    // bytes that are no array or a list in which every element failed.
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
    auto encoded = encoder().encode(value);
    if (!encoded)
        return tl::unexpected(StorageError{encoded.error().localizedDescription()});
    (void)m_file->store(std::move(*encoded), readsCompletely);
    // Success means that the list was encoded and handed over. The result of the write itself is
    // dropped here; callers who need it use `saveAndWrite`.
    return {};
}

QFuture<SaveResult> ProjectListDiskStorage::saveAndWrite(const QList<Project>& value)
{
    auto encoded = encoder().encode(value);
    if (!encoded)
        return QtFuture::makeReadyFuture(
            SaveResult(tl::unexpected(StorageError{encoded.error().localizedDescription()})));
    return m_file->store(std::move(*encoded), readsCompletely);
}

} // namespace kairu
