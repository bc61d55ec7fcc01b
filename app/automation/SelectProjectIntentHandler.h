#pragma once

#include "app/automation/types/LegacyIntentHandling.h"
#include "app/model/project/Project.h"
#include "platform/defaults/Repository.h"

#include <memory>

namespace kairu {

// The category widget's configuration: the chosen categories taken as they are, the active ones offered.
class SelectProjectIntentHandler final : public LegacyIntentHandler, public SelectProjectIntentHandling
{
public:
    // Over the app group's list when no repository is given.
    explicit SelectProjectIntentHandler(std::shared_ptr<Repository<QList<Project>>> projectsRepository);

    QList<ProjectWidgetModelResolutionResult> resolveProject(const SelectProjectIntent& intent) override;
    QFuture<QList<ProjectWidgetModel>>
    provideProjectOptionsCollection(const SelectProjectIntent& intent) override;

private:
    std::shared_ptr<Repository<QList<Project>>> m_projectsRepository;
};

} // namespace kairu
