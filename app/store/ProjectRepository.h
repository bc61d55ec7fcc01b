#pragma once

#include "app/store/ProjectRepositable.h"
#include "platform/defaults/Repository.h"

#include <memory>

namespace kairu {

// The category list over one stored value (the category file in the app).
class ProjectRepository final : public ProjectRepositable
{
public:
    explicit ProjectRepository(std::shared_ptr<Repository<QList<Project>>> storage);

    QList<Project> getAllProjects() const override;
    QList<Project> getAllActiveProjects() const override;
    std::optional<Project> getProjectById(const QString& id) const override;
    QFuture<SaveResult> saveProjects(const QList<Project>& projects) override;

    // Every category whose id is "$unknown" replaced in place by the default category.
    static QList<Project> normalize(QList<Project> projects);

    const std::shared_ptr<Repository<QList<Project>>>& storage() const { return m_storage; }

private:
    std::shared_ptr<Repository<QList<Project>>> m_storage;
};

} // namespace kairu
