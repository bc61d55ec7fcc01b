#pragma once

#include "app/growth/types/OnboardingSection.h"

#include <QByteArray>
#include <QList>
#include <memory>

namespace kairu {

// The onboarding checklist's table as the app carries it: a JSON array of sections.
QByteArray OnboardingJSON();

// The onboarding checklist, decoded once from its table. A table that does not decode (bad JSON, a missing
// key, an unknown variant) gives no sections, silently: the checklist is then simply empty.
class OnboardingTracker
{
public:
    // The tracker the views read: made on first use, once even when first asked from several threads.
    static std::shared_ptr<OnboardingTracker> shared();
    // Puts `tracker` in the shared one's place.
    static void setShared(std::shared_ptr<OnboardingTracker> tracker);

    // Decodes `OnboardingJSON()`.
    OnboardingTracker();
    // Decodes `json` instead.
    explicit OnboardingTracker(const QByteArray& json);

    QList<OnboardingSection> onboardingItems;
};

} // namespace kairu
