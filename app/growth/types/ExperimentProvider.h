#pragma once

namespace kairu {

// The experiments the user takes part in. Nothing asks for a variant yet; the onboarding and experiments
// issue gives the assignments.
class ExperimentProvider
{
public:
    virtual ~ExperimentProvider() = default;
};

} // namespace kairu
