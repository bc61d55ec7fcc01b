#pragma once

#include "app/model/project/Project.h"
#include "platform/defaults/Repository.h"

namespace kairu {

// The category file "Projects" of the on-disk value storage. Reading skips a category that does not decode
// instead of giving up the whole list. Before a save replaces a file that does not read completely (no
// JSON list, or a category that does not decode), the file is renamed aside, so what could not be read is
// never lost.
class ProjectListDiskStorage final : public Repository<QList<Project>>
{
public:
    explicit ProjectListDiskStorage(QString folder, QList<Project> defaultValue = DEFAULT_PROJECT());

    // The stored list; the default when there is no file, it is no JSON list, or no category in it decodes.
    QList<Project> get() const override;
    // A failure prints "storage failed" and is not passed on.
    SaveResult save(const QList<Project>& value) override;
    QList<Project> defaultValue() const override { return m_defaultValue; }

    const QString& folder() const { return m_folder; }

private:
    QString m_folder;
    QList<Project> m_defaultValue;
};

} // namespace kairu
