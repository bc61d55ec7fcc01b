#include "app/analytics/types/BreakProject.h"

#include "app/model/project/Project.h"

#include <QtGlobal>

namespace kairu {

const Project& BREAK_PROJECT()
{
    // A function-local static is made once under the compiler's thread-safe guard.
    static const Project breakProject{REST_KEY, qtTrId("$break"), std::nullopt, ProjectStatus::active,
                                      ColorHash::fromRawValue(u"#9B9B9B")};
    return breakProject;
}

} // namespace kairu
