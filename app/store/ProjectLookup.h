#pragma once

#include "app/model/project/Project.h"

#include <optional>

namespace kairu {

// The first category whose title equals `name` once both are lower-cased and trimmed of white space.
std::optional<Project> firstProjectNamed(const QList<Project>& projects, const QString& name);

} // namespace kairu
