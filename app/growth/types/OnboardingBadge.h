#pragma once

#include "platform/codable/EnumText.h"
#include "platform/codable/Json.h"

#include <QString>

namespace kairu {

// What a checklist section promises; the stored texts are case-sensitive.
enum class OnboardingBadgeVariant { Badge, Reward };
KAIRU_ENUM_TEXT(OnboardingBadgeVariant, {OnboardingBadgeVariant::Badge, "Badge"},
                {OnboardingBadgeVariant::Reward, "Reward"})

// The pictograph shown before a promise's title: a trophy for a badge, a wrapped present for a reward.
QString emoji(OnboardingBadgeVariant variant);

// One promise of a checklist section; the title is shown as written.
struct OnboardingBadge
{
    using Variant = OnboardingBadgeVariant;

    Variant variant = Variant::Badge;
    QString id;
    QString title;

    static constexpr auto jsonFields()
    {
        return std::tuple{field("variant", &OnboardingBadge::variant), field("id", &OnboardingBadge::id),
                          field("title", &OnboardingBadge::title)};
    }
    friend bool operator==(const OnboardingBadge&, const OnboardingBadge&) = default;
};

} // namespace kairu
