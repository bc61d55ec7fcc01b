#pragma once

#include "app/growth/types/OnboardingSection.h"

#include <QString>

namespace kairu {

// Whether a checklist step counts as done. Nothing marks steps done as the app is used: the same four are
// done for everyone ("OPEN_KAIRU_APP", "FINISHED_ONBOARDING", "1_SESSION", "5_SESSION").
bool isOnboardingStageCompleted(const QString& stageId);

// The share of the section's steps that are done, as a fraction (1 of 3 is 0.333…); 0 without steps.
float onboardingProgress(const OnboardingSection& section);

} // namespace kairu
