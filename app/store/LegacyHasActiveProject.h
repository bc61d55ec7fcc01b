#pragma once

#include "app/model/project/Project.h"

namespace kairu {

// The selected category, as the menu-bar title and status item read it.
class LegacyHasActiveProject
{
public:
    virtual ~LegacyHasActiveProject() = default;
    virtual Project activeProject() const = 0;
};

} // namespace kairu
