#pragma once

#include "app/model/project/Project.h"
#include "platform/defaults/DiskValueFile.h"
#include "platform/defaults/Repository.h"

#include <memory>

namespace kairu {

// The category file "Projects" of the on-disk value storage, written in the background (DiskValueFile): a
// saved list is read back at once and the disk follows. Reading skips a category that does not decode
// instead of giving up the whole list. Before a save replaces a file that does not read completely (no JSON
// list, or a category that does not decode), the file is renamed aside, so what could not be read is never
// lost.
class ProjectListDiskStorage final : public Repository<QList<Project>>
{
public:
    explicit ProjectListDiskStorage(QString folder, QList<Project> defaultValue = DEFAULT_PROJECT());

    // The stored list; the default when there is no file, it is no JSON list, or no category in it decodes.
    QList<Project> get() const override;
    // Refused, with the error, when the list does not encode; otherwise taken, and the file follows.
    SaveResult save(const QList<Project>& value) override;
    // The same; the future ends once the list is on the disk, or with the error of the write that failed.
    QFuture<SaveResult> saveAndWrite(const QList<Project>& value) override;
    QList<Project> defaultValue() const override { return m_defaultValue; }

    // Writes what was saved and waits for it; false when the write failed.
    bool flush() { return m_file->flush(); }
    const QString& folder() const { return m_folder; }
    DiskValueFile& file() const { return *m_file; }

private:
    QString m_folder;
    QList<Project> m_defaultValue;
    std::shared_ptr<DiskValueFile> m_file;
};

} // namespace kairu
