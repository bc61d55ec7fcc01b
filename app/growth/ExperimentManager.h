#pragma once

#include "app/growth/types/ExperimentProvider.h"

namespace kairu {

// The experiments service. Its stored assignments, its catalogue and its usage events come with the
// onboarding and experiments issue; nothing asks it for a variant before then.
class ExperimentManager final : public ExperimentProvider
{
};

} // namespace kairu
