#pragma once

#include "app/automation/types/LegacyIntentHandling.h"
#include "app/model/project/Project.h"
#include "platform/defaults/Repository.h"

#include <memory>

namespace kairu {

// A start is handed on to the app; its texts are taken as given (none reads as the empty text) and the
// category names offered are those of the active categories.
class StartSessionIntentHandler final : public LegacyIntentHandler, public StartSessionIntentHandling
{
public:
    // Over the app group's list when no repository is given.
    explicit StartSessionIntentHandler(std::shared_ptr<Repository<QList<Project>>> projectsRepository);

    StartSessionIntentResponse handle(const StartSessionIntent& intent) override;
    StringResolutionResult resolveIntention(const StartSessionIntent& intent) override;
    StringResolutionResult resolveCategoryName(const StartSessionIntent& intent) override;
    QFuture<QStringList> provideCategoryNameOptionsCollection(const StartSessionIntent& intent) override;

private:
    std::shared_ptr<Repository<QList<Project>>> m_projectsRepository;
};

} // namespace kairu
