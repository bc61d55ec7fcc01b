#include "app/analytics/types/BreakProject.h"

#include "app/model/project/Project.h"

#include <QtGlobal>

namespace kairu {

Project BREAK_PROJECT()
{
    // A function-local static is made once under the compiler's thread-safe guard. The title is looked up
    // at every ask: the first may come before the translations are loaded.
    static const Project breakProject{REST_KEY, QString(), std::nullopt, ProjectStatus::active,
                                      ColorHash::fromRawValue(u"#9B9B9B")};
    Project project = breakProject;
    project.title = qtTrId("$break");
    return project;
}

} // namespace kairu
