#pragma once

#include <QtGlobal>

namespace kairu {

// The spacing between the stacked children of an onboarding step's frame when the step names none.
inline constexpr qreal SURVEY_SHELL_DEFAULT_SPACING = 40.0;

} // namespace kairu
