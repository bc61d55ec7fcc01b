#pragma once

#include "app/growth/types/Experiment.h"

namespace kairu {

// The experiments the installation takes part in: the variant of each, assigned on the first request.
class ExperimentProvider
{
public:
    virtual ~ExperimentProvider() = default;
    virtual QString getVariant(const Experiment& experiment,
                               const ExperimentValueStrategy& valueStrategy) = 0;
};

} // namespace kairu
