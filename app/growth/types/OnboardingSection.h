#pragma once

#include "app/growth/types/OnboardingBadge.h"
#include "app/growth/types/OnboardingItem.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kairu {

// One section of the onboarding checklist: its title (shown as written), what it promises and its steps, both
// in table order. Every key is required when read; other keys are ignored.
struct OnboardingSection
{
    QString id;
    QString title;
    QList<OnboardingBadge> rewards;
    QList<OnboardingItem> stages;

    static constexpr auto jsonFields()
    {
        return std::tuple{field("id", &OnboardingSection::id), field("title", &OnboardingSection::title),
                          field("rewards", &OnboardingSection::rewards),
                          field("stages", &OnboardingSection::stages)};
    }
    friend bool operator==(const OnboardingSection&, const OnboardingSection&) = default;
};

// The sections as a compact JSON array whose objects hold their keys in the records' field order (the shared
// coder's objects sort their keys).
QByteArray encodeOnboardingSections(const QList<OnboardingSection>& sections);

} // namespace kairu
